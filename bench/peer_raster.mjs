// The peer side of the print benchmark: the same page PNGs turned into GS v 0 raster bytes by
// @point-of-sale/receipt-printer-encoder (pngjs to decode, threshold 128).
// Usage: node peer_raster.mjs DIR   (reads every *.png in DIR; prints one JSON line)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';

const dir = process.argv[2];
const files = readdirSync(dir)
  .filter((name) => name.endsWith('.png'))
  .sort();
const roundUpTo8 = (n) => Math.ceil(n / 8) * 8;

const times = [];
let bytes = 0;
for (const name of files) {
  const started = process.hrtime.bigint();
  const png = PNG.sync.read(readFileSync(join(dir, name)));
  const encoder = new ReceiptPrinterEncoder({ language: 'esc-pos', imageMode: 'raster' });
  const out = encoder
    .image(png, roundUpTo8(png.width), roundUpTo8(png.height), 'threshold', 128)
    .encode();
  times.push(Number(process.hrtime.bigint() - started) / 1e6);
  bytes += out.length;
}
times.sort((a, b) => a - b);
const total = times.reduce((a, b) => a + b, 0);
console.log(
  JSON.stringify({ pages: files.length, total_ms: total, median_ms: times[times.length >> 1], bytes }),
);
