// Reads the .adi that export_sample wrote with the npm package adif-parser-ts, a reader
// written apart from talven, and checks that it finds every QSO with its fields.
// Usage: node check_with_adif_parser_ts.mjs NODE_MODULES_PARENT FILE.adi
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import assert from 'node:assert/strict';

const [prefix, adiPath] = process.argv.slice(2);
const { AdifParser } = createRequire(prefix + '/')('adif-parser-ts');
const adif = AdifParser.parseAdi(readFileSync(adiPath, 'latin1'));

assert.equal(adif.header.adif_ver, '3.1.4');
assert.equal(adif.header.programid, 'talven');
assert.equal(adif.header.created_timestamp, '20261222 080910');

const common = { station_callsign: 'Q1ABC/P', contest_id: 'TALVEN-CONTEST' };
const expected = [
  { call: 'Q2XYZ', qso_date: '20261221', time_on: '2358', band: '160M', mode: 'CW', stx_string: '0001', srx_string: '0711' },
  { call: 'Q4EDIT', qso_date: '20261222', time_on: '0005', band: '80M', mode: 'CW', stx_string: '1203', srx_string: '0713' },
  { call: 'Q3ABC', qso_date: '20261222', time_on: '0010', band: '80M', mode: 'CW', stx_string: '1102', srx_string: '0712' },
  { call: 'Q3ABC', qso_date: '20261222', time_on: '0012', band: '80M', mode: 'CW', stx_string: '1304', srx_string: '0714' },
  { call: 'Q5SSB', qso_date: '20261222', time_on: '0100', band: '40M', mode: 'SSB', stx_string: '1405', srx_string: '0715' },
  // The damaged call is left out; the QSO is there with everything else.
  { qso_date: '20261222', time_on: '0102', band: '10M', mode: 'CW', stx_string: '1506', srx_string: '0716' },
].map((record) => ({ ...record, ...common }));

assert.deepEqual(adif.records, expected);
console.log(`adif-parser-ts read ${adif.records.length} QSOs as expected`);
