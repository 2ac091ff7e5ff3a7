// The faults a trial puts in the sale's way that the sandbox's own fault list does not cover:
// a kill of the host, a journal folder that cannot be written, a printer that jams.
import { execFile } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { application_pids } from "../../tests/e2e/harness/app.mjs";
import { bundle_id } from "../../tests/e2e/harness/paths.mjs";
import { start_printer } from "../../tests/e2e/harness/printer.mjs";

const run = promisify(execFile);

/** Kills the host of the terminal running on `data_home` (SIGKILL, as a power cut would). */
export async function kill_host(data_home) {
  const pids = application_pids(data_home);
  for (const pid of pids) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // gone already
    }
  }
  const deadline = Date.now() + 10000;
  while (application_pids(data_home).length > 0) {
    if (Date.now() > deadline) throw new Error("the host outlived SIGKILL");
    await sleep(50);
  }
  return pids.length > 0;
}

/** The journals' folder of the terminal on `data_home`. */
export const journal_dir = (data_home) => join(data_home, bundle_id, "sales-journal");

/**
 * Makes the journals' folder unwritable and back. The probe runs as root, which file modes do
 * not stop: the immutable attribute does (ext4 and most local file systems).
 */
export async function lock_journal(data_home, locked) {
  const dir = journal_dir(data_home);
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  await run("chattr", [locked ? "+i" : "-i", dir]);
}

/**
 * A second virtual printer that jams on its first page for `jam_ms` (it stops reading, and
 * answers no status, while its small buffer holds the rest), then prints the rest at once.
 * `release()` queues the control line that ends the jam after the first page.
 */
export async function start_jamming_printer(scratch, jam_ms) {
  const dir = join(scratch, `jamming-printer-${Date.now()}`);
  mkdirSync(dir, { recursive: true });
  const printer = await start_printer(join(dir, "pages"), join(dir, "printer.log"));
  await printer.control(`page-ms ${jam_ms}`);
  return {
    ...printer,
    // Served once the jam ends: the pages after the first come out at normal speed.
    release: () => printer.control("page-ms 0").catch(() => {}),
  };
}
