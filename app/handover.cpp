/*
 * One byte format in both directions: what the encoder writes, names each closed by a NUL, the
 * decoder splits at those NULs after checking the whole payload.
 */
#include "app/handover.h"

std::string EncodeHandOver(const std::vector<std::string>& names)
{
    std::string payload(kHandOverMagic);
    for (const std::string& name : names) {
        if (name.empty() || name.find('\0') != std::string::npos) continue;
        // The 1 is the closing NUL. The first name that does not fit ends the list, even when a
        // later, shorter one would.
        if (payload.size() + name.size() + 1 > kHandOverLimit) break;
        payload += name;
        payload += '\0';
    }
    return payload;
}

std::optional<std::vector<std::string>> DecodeHandOver(std::string_view payload)
{
    if (payload.size() > kHandOverLimit || payload.substr(0, kHandOverMagic.size()) != kHandOverMagic) return std::nullopt;
    payload.remove_prefix(kHandOverMagic.size());
    // With a NUL as last byte, every find below succeeds, so end + 1 never passes the end.
    if (!payload.empty() && payload.back() != '\0') return std::nullopt;
    std::vector<std::string> names;
    while (!payload.empty()) {
        const std::size_t end = payload.find('\0');
        const std::string_view name = payload.substr(0, end);
        if (!name.empty() && name.front() == '/') names.emplace_back(name);
        payload.remove_prefix(end + 1);
    }
    return names;
}
