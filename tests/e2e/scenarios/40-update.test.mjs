// The signed updater end to end: the sandbox offers a newer version, the update dialog opens by
// itself after start-up, "Atualizar agora" installs it into a writable copy of the terminal and
// the terminal comes back from the new file; a tampered file is refused and changes nothing.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  appendFileSync,
  chmodSync,
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  rmSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { accounts, log_in } from '../harness/journeys.mjs';
import { pdv_binary } from '../harness/paths.mjs';
import { e2e_suite } from '../harness/suite.mjs';
import { click_button, click_text, wait_for_text } from '../harness/ui.mjs';

const scenario = e2e_suite(import.meta.url, { sandbox: true });

const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

/** A writable copy of the terminal, and the "new version": the terminal with bytes appended. */
function prepare_files() {
  const dir = mkdtempSync(join(tmpdir(), 'pdv-update-'));
  const installed = join(dir, 'app', 'pdv');
  const offered = join(dir, 'offered-pdv');
  copyFileSync(pdv_binary, offered);
  appendFileSync(offered, '\nnew build of the terminal\n');
  mkdirSync(join(dir, 'app'));
  copyFileSync(pdv_binary, installed);
  chmodSync(installed, 0o755);
  // Removing it under the running terminal is fine: it keeps its open file.
  after(() => rmSync(dir, { recursive: true, force: true }));
  return { installed, offered };
}

async function offer(origin, body) {
  const answer = await fetch(`${origin}/__admin/updates`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  assert.equal(answer.status, 201, await answer.text());
}

async function checks_seen(origin) {
  const answer = await fetch(`${origin}/__admin/updates`);
  return (await answer.json()).checks;
}

/** Processes whose executable is `file` (as /proc tells), with whether it is the current file. */
function processes_of(file) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const exe = readlinkSync(`/proc/${pid}/exe`);
      if (exe === file || exe === `${file} (deleted)`) found.push({ pid, deleted: exe !== file });
    } catch {
      // gone, or not ours to read
    }
  }
  return found;
}

async function open_update_dialog(run, installed) {
  const driver = await run.launch({ binary: installed });
  await log_in(driver, accounts.box_office);
  // The check runs 10 s after every start-up sequence (the first start, then the home screen
  // after the log-in); the dialog opens by itself. Waiting for the second check keeps it from
  // replacing the record of what the scenario does next.
  const deadline = Date.now() + 40000;
  while ((await checks_seen(run.sandbox.origin)).length < 2) {
    if (Date.now() > deadline) throw new Error('the terminal did not check twice');
    await sleep(250);
  }
  await wait_for_text(driver, 'Atualização disponível!', 40000);
  await wait_for_text(driver, 'Versão 0.0.2');
  await wait_for_text(driver, 'Confira abaixo as principais novidades desta nova versão:');
  await wait_for_text(driver, 'Pagamentos por Pix mais rápidos.');
  return driver;
}

scenario('a tampered file is refused and the terminal stays as it was', async (run) => {
  const { installed, offered } = prepare_files();
  const original = sha256(installed);
  await offer(run.sandbox.origin, {
    version: '0.0.2',
    notes: 'Pagamentos por Pix mais rápidos.',
    file: offered,
    tampered: true,
  });
  const driver = await open_update_dialog(run, installed);
  await click_button(driver, 'Atualizar agora');
  await wait_for_text(driver, 'Ops, não foi possível atualizar! :(', 60000);
  await wait_for_text(
    driver,
    'A assinatura da atualização é inválida. A atualização foi recusada.',
  );
  assert.equal(sha256(installed), original);
  assert.deepEqual(readdirSync(join(installed, '..')), ['pdv'], 'nothing left beside it');
  assert.equal(processes_of(installed).length, 1, 'still running, not relaunched');
});

scenario(
  'an offered version is installed into the terminal, which comes back from it',
  async (run) => {
    const { installed, offered } = prepare_files();
    await offer(run.sandbox.origin, {
      version: '0.0.2',
      notes: 'Pagamentos por Pix mais rápidos.',
      file: offered,
    });
    const driver = await open_update_dialog(run, installed);
    const before = processes_of(installed);
    assert.equal(before.length, 1, 'one terminal runs from the copy');
    const checks_before = (await checks_seen(run.sandbox.origin)).length;

    // The relaunched terminal no longer belongs to the driver's session, which cannot end it:
    // this scenario stops it itself.
    const pid = Number(before[0].pid);
    after(() => {
      try {
        process.kill(pid, 'SIGTERM');
      } catch {
        // already gone
      }
    });
    await click_button(driver, 'Atualizar agora');
    // Installed: the copy is now the served file, and the same process runs it again (exec).
    const deadline = Date.now() + 60000;
    for (;;) {
      const now = processes_of(installed);
      if (sha256(installed) === sha256(offered) && now.length === 1 && !now[0].deleted) {
        assert.equal(now[0].pid, before[0].pid, 'relaunched in place');
        break;
      }
      if (Date.now() > deadline) throw new Error(`not relaunched: ${JSON.stringify(now)}`);
      await sleep(200);
    }
    // The relaunched terminal runs its start-up again, with its update check 10 s later.
    const deadline_check = Date.now() + 60000;
    while ((await checks_seen(run.sandbox.origin)).length <= checks_before) {
      if (Date.now() > deadline_check) throw new Error('the relaunched terminal never checked');
      await sleep(500);
    }
    assert.deepEqual(readdirSync(join(installed, '..')), ['pdv'], 'nothing left beside it');
    process.kill(pid, 'SIGTERM');
    for (let i = 0; i < 50 && processes_of(installed).length > 0; i++) await sleep(100);
  },
);

scenario(
  'with the newest version, "Verificar atualizações" says so in a native dialog',
  async (run) => {
    const driver = await run.launch();
    await log_in(driver, accounts.box_office);
    await click_text(driver, 'Sobre');
    await wait_for_text(driver, 'Sobre o sistema');
    await wait_for_text(driver, 'Versão do aplicativo');
    await click_button(driver, 'Verificar atualizações');
    // The GTK dialog is a window of its own on the display: look for its title there.
    const deadline = Date.now() + 30000;
    while (
      !execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' }).includes(
        'Seu aplicativo est',
      )
    ) {
      if (Date.now() > deadline) throw new Error('no native dialog');
      await sleep(200);
    }
    await wait_for_text(driver, 'Verificando atualizações');
    assert.ok(!(await driver.getPageSource()).includes('Atualização disponível!'));
  },
);
