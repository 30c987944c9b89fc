#!/usr/bin/env python3
"""A small Cabrillo 3.0 reader written apart from talven: it checks the file's frame and
tags, and prints each QSO line's fields split by tabs (frequency, mode, date, time, own
call, number sent, call, number received). A line that does not read fails the run."""
import re
import sys

path = sys.argv[1]
with open(path, 'rb') as cabrillo:
    raw = cabrillo.read()
if not raw.endswith(b'\r\n'):
    sys.exit(f'{path}: lines do not end in CR LF')
lines = raw.decode('ascii').split('\r\n')[:-1]
if lines[0] != 'START-OF-LOG: 3.0' or lines[-1] != 'END-OF-LOG:':
    sys.exit(f'{path}: no START-OF-LOG: 3.0 ... END-OF-LOG: frame')
tag = re.compile(r'^([A-Z][A-Z0-9-]*):( .*)?$')
for number, line in enumerate(lines[1:-1], start=2):
    match = tag.match(line)
    if not match:
        sys.exit(f'{path}:{number}: not a tag line: {line!r}')
    if match.group(1) != 'QSO':
        continue
    fields = match.group(2).split()
    if len(fields) != 8:
        sys.exit(f'{path}:{number}: a QSO line of this contest has 8 fields: {line!r}')
    frequency, mode, date, time = fields[:4]
    if not frequency.isdigit() or mode not in ('CW', 'PH', 'FM', 'RY', 'DG'):
        sys.exit(f'{path}:{number}: no frequency in kHz or mode: {line!r}')
    if not re.fullmatch(r'\d{4}-\d{2}-\d{2}', date) or not re.fullmatch(r'\d{4}', time):
        sys.exit(f'{path}:{number}: no date yyyy-mm-dd or time hhmm: {line!r}')
    print('\t'.join(fields))
