#!/usr/bin/env python3
"""Reads datagrams saved one to a file with Python's own XML parser, written apart from
talven, and prints each as one line: the root element, then each child as NAME=TEXT,
split by tabs. A datagram that is not one well-formed XML document fails the run."""
import sys
import xml.etree.ElementTree as ET

for path in sys.argv[1:]:
    with open(path, 'rb') as datagram:
        data = datagram.read()
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        sys.exit(f'{path}: not well-formed XML: {error}: {data!r}')
    fields = [root.tag] + [f'{child.tag}={child.text or ""}' for child in root]
    if any('\t' in field or '\n' in field for field in fields):
        sys.exit(f'{path}: a field holds a tab or a line end: {data!r}')
    print('\t'.join(fields))
