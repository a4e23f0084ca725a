#!/usr/bin/env bash
# Makes a PDF printer the default printer, so that printing can be tested for real: starts the
# print spooler when it is not running and adds the printer "QLX-PDF" when no default is set.
# The pages arrive in ~/PDF of the user who prints. Arguments: a command prefix such as sudo.
set -euo pipefail
as=("$@")

# lpstat's own words, whatever the locale, for the answers to be recognised.
running() { LC_ALL=C lpstat -r 2>/dev/null | grep -q "^scheduler is running"; }
has_default() { LC_ALL=C lpstat -d 2>/dev/null | grep -q "^system default destination"; }

if ! running; then
  "${as[@]}" cupsd
  for _ in $(seq 50); do
    running && break
    sleep 0.1
  done
fi
running || exit 1

if ! has_default; then
  "${as[@]}" lpadmin -p QLX-PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    2>/dev/null
  "${as[@]}" lpadmin -d QLX-PDF
fi
has_default
