// Reads an .adi with the npm package adif-parser-ts, a reader written apart from talven,
// and prints each record's call, band and FREQ split by tabs.
// Usage: node list_adif_records.mjs NODE_MODULES_PARENT FILE.adi
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const [prefix, adiPath] = process.argv.slice(2);
const { AdifParser } = createRequire(prefix + '/')('adif-parser-ts');
const adif = AdifParser.parseAdi(readFileSync(adiPath, 'latin1'));
for (const record of adif.records) console.log([record.call, record.band, record.freq ?? ''].join('\t'));
