#pragma once
// Acquiring pictures from scanners and cameras through SANE. SANE is started on the first call
// (it reads SANE_CONFIG_DIR then, once for the process); each call opens its device and closes it
// before it returns; calls are serialised. Failures return an empty result with ImgKitLastError() set; a scan the monitor
// cancelled sets ImgKitScanCancelled().
//
// Pages come as 24-bit colour, 8-bit grey (256-entry grey table) or 1-bit black and white.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/ImageBlock.h"

struct ScanDevice {
    std::string name; // what ImgKitScan takes, e.g. "test:0"
    std::string vendor;
    std::string model;
    std::string type;
};

// What a scan asks of the device; empty texts and zeros keep the device's own value.
struct ScanSettings {
    std::string source; // one of ScanChoices::sources
    std::string mode;   // "colour", "grey" or "lineart"
    int resolution = 0; // dots per inch, moved to the nearest the device offers
    bool area = false;  // when set, the scan area in millimetres from the top left
    double left = 0, top = 0, right = 0, bottom = 0;
    int pages = 0; // batches: at most this many pages; 0 until the feeder is empty
};

// What the device offers, for the options window.
struct ScanChoices {
    std::vector<std::string> sources;
    std::vector<std::string> modes; // of "colour", "grey", "lineart"
    std::vector<int> resolutions;   // a list, or empty with a range
    int minResolution = 0, maxResolution = 0;
    double maxWidth = 0, maxHeight = 0; // the scan area's size in millimetres (0: no area)
    ScanSettings current;               // the device's present values
};

// Sees a scan while it runs. Progress comes with the bytes read of the page so far and the bytes
// it will have (0 when the device does not know its height); returning false cancels the scan.
class ScanMonitor {
public:
    virtual ~ScanMonitor() = default;
    virtual void PageStarted(int /*page*/) {}
    virtual bool Progress(std::int64_t /*done*/, std::int64_t /*total*/) { return true; }
};
ScanMonitor& NoScanMonitor();

// Every device SANE finds (an empty list when there is none; ImgKitLastError() says why).
std::vector<ScanDevice> ImgKitScanDevices();
bool ImgKitScanChoices(const std::string& device, ScanChoices& choices);
// One page.
ImageBlock ImgKitScan(const std::string& device, const ScanSettings& settings, ScanMonitor& monitor);
// A batch: pages written as BMP files folder/stem.000, stem.001, ... (the folder must exist).
// Returns the number of pages written; the pages scanned before a cancel or a failure are kept.
int ImgKitScanMulti(const std::string& device, const ScanSettings& settings, const std::filesystem::path& folder,
                    const std::string& stem, ScanMonitor& monitor);
// The page file of a batch.
std::filesystem::path ScanPageFile(const std::filesystem::path& folder, const std::string& stem, int page);
// True when the last scan call on this thread ended because the monitor cancelled it.
bool ImgKitScanCancelled();
