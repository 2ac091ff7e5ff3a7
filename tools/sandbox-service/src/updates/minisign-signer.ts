// Minisign signatures made with Node's crypto, as `minisign -S` writes them (prehashed "ED").
import { createHash, createPrivateKey, sign, type KeyObject } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

/** The test key of development and test builds; its secret half lives only in the fixtures. */
export const TEST_SECRET_KEY_FILE = resolve(
  dirname(fileURLToPath(import.meta.url)),
  '../../../../tests/fixtures/updater/test-key.sec',
);

export interface MinisignSecretKey {
  keyId: Buffer;
  key: KeyObject;
}

// PKCS#8 prefix of an Ed25519 private key; the 32-byte seed follows.
const ED25519_PKCS8_PREFIX = Buffer.from('302e020100300506032b657004220420', 'hex');

/**
 * Reads an unencrypted minisign secret-key file (`minisign -G -W`): algorithm "Ed", no KDF, the
 * key id at byte 54 and the 64-byte secret key (seed first) at byte 62.
 */
export function readSecretKey(file = TEST_SECRET_KEY_FILE): MinisignSecretKey {
  const line = readFileSync(file, 'utf8').split('\n')[1] ?? '';
  const bytes = Buffer.from(line.trim(), 'base64');
  if (bytes.length !== 158 || bytes.toString('latin1', 0, 2) !== 'Ed') {
    throw new Error(`${file} is not a minisign secret key`);
  }
  if (bytes.readUInt16BE(2) !== 0) throw new Error(`${file} is password protected`);
  const seed = bytes.subarray(62, 94);
  return {
    keyId: Buffer.from(bytes.subarray(54, 62)),
    key: createPrivateKey({
      key: Buffer.concat([ED25519_PKCS8_PREFIX, seed]),
      format: 'der',
      type: 'pkcs8',
    }),
  };
}

/** The text of a .minisig file for `data`: BLAKE2b-512 prehash, trusted comment, global signature. */
export function signMinisign(data: Buffer, secret: MinisignSecretKey, comment: string): string {
  const digest = createHash('blake2b512').update(data).digest();
  const signature = sign(null, digest, secret.key);
  const line = Buffer.concat([Buffer.from('ED', 'latin1'), secret.keyId, signature]);
  const global = sign(null, Buffer.concat([signature, Buffer.from(comment, 'utf8')]), secret.key);
  return [
    'untrusted comment: signature from the sandbox service',
    line.toString('base64'),
    `trusted comment: ${comment}`,
    global.toString('base64'),
    '',
  ].join('\n');
}
