#!/usr/bin/env bash
# The manual page and completions made by kumirona-cli name every command, option and operation
# of its tables (read back from its --help, which the same tables make), and the scripts parse.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "manual test: $*" >&2; exit 1; }

"$cli" --help >"$work/help"
"$cli" --print-man >"$work/kumirona-cli.1"
"$cli" --print-man kumirona >"$work/kumirona.1"
"$cli" --print-completion bash >"$work/bash"
"$cli" --print-completion zsh >"$work/zsh"
status=0; "$cli" --print-completion fish >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown shell ended with $status, not 2"

# Commands: the lines of --help's command list; options: every --word the option lists show;
# operations: the names of the operations block.
commands=$(sed -n '/^Commands:/,/^$/p' "$work/help" | grep -oE '^  [a-z][a-z-]+' | tr -d ' ')
options=$(sed -n '/^Options:/,/^$/p' "$work/help" | grep -oE '^  --[a-z-]+' | tr -d ' ')
operations=$(sed -n '/^Operations:/,/^$/p' "$work/help" | grep -oE '^  [a-z][a-z0-9-]+' | tr -d ' ')
[ "$(wc -w <<<"$commands")" -gt 10 ] && [ "$(wc -w <<<"$operations")" -gt 10 ] || fail "could not read the tables from --help"
# roff writes "-" as "\-".
man=$(sed 's/\\-/-/g' "$work/kumirona-cli.1")
for word in $commands $options $operations; do
  grep -qE "(^|[^a-z-])$word([^a-z-]|$)" <<<"$man" || fail "kumirona-cli(1) does not name $word"
done
for word in $commands $options; do
  grep -qE "(^|[ '(])$word([ ':]|$)" "$work/bash" || fail "the bash completion does not offer $word"
  grep -qE "'$word:" "$work/zsh" || fail "the zsh completion does not offer $word"
done
for word in $operations; do
  grep -qE "[ ']$word[ ']" "$work/bash" || fail "the bash completion does not offer the operation $word"
done
# A key of an operation is offered as NAME:KEY=.
grep -q ' rotate:code= ' "$work/bash" || fail "the bash completion does not offer rotate:code="
for section in 'EXIT STATUS' ENVIRONMENT FILES; do
  grep -q "^\.SH $section" "$work/kumirona-cli.1" || fail "kumirona-cli(1) has no $section"
done
grep -q 'KUMIRONA_THREADS' "$work/kumirona-cli.1" || fail "kumirona-cli(1) does not name KUMIRONA_THREADS"
grep -q '^\.B \\-\\-browser' "$work/kumirona.1" || fail "kumirona(1) does not name --browser"
if command -v groff >/dev/null; then
  groff -K utf8 -man -Tutf8 -ww -z "$work/kumirona-cli.1" 2>"$work/groff" || fail "groff: $(cat "$work/groff")"
  ! grep -v "can't break line" "$work/groff" | grep -q . || fail "groff: $(cat "$work/groff")"
fi

bash -n "$work/bash" || fail "the bash completion does not parse"
# The completion offers the commands for the first word and operations after apply's files.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kumirona_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$work/bash" "$@"
}
[ "$(cd "$work" && complete_words kumirona-cli --threads 4 con | sort | tr '\n' ' ')" = "convert " ] ||
  fail "the first word after --threads 4 is not completed as a command"
# The words are taken whole before they are looked at: grep -q stops reading at its first match,
# and under pipefail the writer's broken pipe would fail the check now and then.
offered=$(cd "$work" && complete_words kumirona-cli apply in.jpg out.jpg rot)
grep -qx 'rotate' <<<"$offered" || fail "apply does not complete operations"
offered=$(cd "$work" && complete_words kumirona-cli apply in.jpg out.jpg rotate: 2>/dev/null)
grep -qx 'rotate:code=' <<<"$offered" || fail "apply does not complete an operation's keys"
if command -v zsh >/dev/null; then zsh -n "$work/zsh" || fail "the zsh completion does not parse"; fi
echo "manual pages and completions name every command, option and operation"
