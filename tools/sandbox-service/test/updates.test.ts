// The update service: a manifest only for an older running version, a file minisign accepts,
// and a tampered file that no longer matches its signature.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash, createPublicKey, verify } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, test } from 'node:test';
import { useSandbox } from './support.ts';

const sandbox = useSandbox();
const dir = mkdtempSync(join(tmpdir(), 'sandbox-updates-'));
after(() => rmSync(dir, { recursive: true, force: true }));
const file = join(dir, 'pdv');
writeFileSync(file, Buffer.from('#!/bin/sh\necho nova versao\n'));
const PUBLIC_KEY_FILE = resolve(
  import.meta.dirname,
  '../../../tests/fixtures/updater/test-key.pub',
);

function check(version: string) {
  return fetch(`${sandbox.origin}/v2/check-update/pdv/linux?version=${version}&arch=x86_64`);
}

/** Our own reading of the signature: prehashed Ed25519 and the global signature. */
function verifyMinisign(data: Buffer, signature: string): boolean {
  const pub = Buffer.from(readFileSync(PUBLIC_KEY_FILE, 'utf8').split('\n')[1] ?? '', 'base64');
  const key = createPublicKey({
    key: Buffer.concat([Buffer.from('302a300506032b6570032100', 'hex'), pub.subarray(10)]),
    format: 'der',
    type: 'spki',
  });
  const [, line = '', trusted = '', global = ''] = signature.split('\n');
  const sig = Buffer.from(line, 'base64');
  assert.equal(sig.toString('latin1', 0, 2), 'ED');
  assert.deepEqual(sig.subarray(2, 10), pub.subarray(2, 10));
  const digest = createHash('blake2b512').update(data).digest();
  const comment = trusted.replace(/^trusted comment: /, '');
  return (
    verify(null, digest, key, sig.subarray(10)) &&
    verify(
      null,
      Buffer.concat([sig.subarray(10), Buffer.from(comment)]),
      key,
      Buffer.from(global, 'base64'),
    )
  );
}

test('nothing is offered until an admin offers a version', async () => {
  assert.equal((await check('0.0.1')).status, 204);
});

test('an offered version is answered to older terminals only, signed with the test key', async () => {
  const offered = await sandbox.admin('POST', '/updates', {
    version: '0.0.10',
    notes: 'Novidades',
    file,
  });
  assert.equal(offered.status, 201);
  for (const running of ['0.0.10', '0.0.11', '1.0.0']) {
    assert.equal((await check(running)).status, 204, running);
  }
  const answer = await check('0.0.9');
  assert.equal(answer.status, 200);
  const manifest = (await answer.json()) as Record<string, string>;
  assert.equal(manifest.version, '0.0.10');
  assert.equal(manifest.notes, 'Novidades');
  const download = await fetch(manifest.url ?? '');
  const bytes = Buffer.from(await download.arrayBuffer());
  assert.deepEqual(bytes, readFileSync(file));
  assert.ok(verifyMinisign(bytes, manifest.signature ?? ''));
  // Signed as a release is: the trusted comment binds product, version and target.
  assert.equal(manifest.signature?.split('\n')[2], 'trusted comment: pdv 0.0.10 linux-x86_64');
  if (existsSync('/usr/bin/minisign')) {
    writeFileSync(`${file}.minisig`, manifest.signature ?? '');
    execFileSync('minisign', ['-V', '-q', '-p', PUBLIC_KEY_FILE, '-m', file]);
  }
  const seen = await sandbox.admin('GET', '/updates');
  assert.deepEqual(seen.body.checks.at(-1), { target: 'linux', version: '0.0.9', arch: 'x86_64' });
});

test('an offer may be signed with another trusted comment', async () => {
  await sandbox.admin('POST', '/updates', { version: '0.0.2', file, comment: 'pdv 0.0.1 linux-x86_64' });
  const manifest = (await (await check('0.0.1')).json()) as Record<string, string>;
  assert.equal(manifest.signature?.split('\n')[2], 'trusted comment: pdv 0.0.1 linux-x86_64');
  assert.ok(verifyMinisign(readFileSync(file), manifest.signature ?? ''));
});

test('a tampered file no longer matches its signature; a withdrawn version is not offered', async () => {
  await sandbox.admin('POST', '/updates', { version: '0.0.2', file, tampered: true });
  const manifest = (await (await check('0.0.1')).json()) as Record<string, string>;
  const bytes = Buffer.from(await (await fetch(manifest.url ?? '')).arrayBuffer());
  assert.notDeepEqual(bytes, readFileSync(file));
  assert.equal(verifyMinisign(bytes, manifest.signature ?? ''), false);
  await sandbox.admin('DELETE', '/updates');
  assert.equal((await check('0.0.1')).status, 204);
  assert.equal((await sandbox.admin('POST', '/updates', { version: 'nova', file })).status, 400);
});
