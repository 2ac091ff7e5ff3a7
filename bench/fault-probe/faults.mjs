// The faults a trial puts in the sale's way that the sandbox's own fault list does not cover:
// a kill of the host, a ledger that cannot be written, a printer that jams or loses its power.
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { application_pids } from "../../tests/e2e/harness/app.mjs";
import { bundle_id } from "../../tests/e2e/harness/paths.mjs";
import { start_device_printer, start_printer } from "../../tests/e2e/harness/printer.mjs";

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

/** The terminal's data folder on `data_home`: the ledger's three files are in it. */
const data_dir = (data_home) => join(data_home, bundle_id);
const ledger_files = (data_home) =>
  ["ledger.sqlite3", "ledger.sqlite3-wal", "ledger.sqlite3-shm"].map((name) =>
    join(data_dir(data_home), name),
  );

/**
 * Makes the ledger unwritable and back. The probe runs as root, which file modes do not stop:
 * the immutable attribute does (ext4 and most local file systems), on the files already open as
 * well. In WAL mode the three files exist while the terminal has the ledger open.
 */
export async function lock_ledger(data_home, locked) {
  for (const file of ledger_files(data_home).filter((path) => existsSync(path)))
    await run("chattr", [locked ? "+i" : "-i", file]);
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

/** The printer's model as a catalogue id, as a USB printer says it in its IEEE 1284 id. */
const usb_identities = {
  "epson-tm-t20x": { maker: "EPSON", model: "TM-T20X" },
  "elgin-i9": { maker: "Elgin", model: "i9" },
};

/**
 * A USB printer of `model` (a catalogue id): the virtual printer on a raw pseudo-terminal behind
 * a fake sysfs tree and a fake <dev>/usb/lp0, with a control port of its own (power loss). The
 * terminal is started with `env` and set up with `members`.
 */
export async function start_usb_printer(scratch, model) {
  const dir = join(scratch, `usb-printer-${Date.now()}`);
  const sysfs = join(dir, "sys");
  const dev = join(dir, "dev");
  const device_dir = join(sysfs, "class", "usbmisc", "lp0", "device");
  mkdirSync(device_dir, { recursive: true });
  mkdirSync(join(dev, "usb"), { recursive: true });
  const identity = usb_identities[model];
  writeFileSync(
    join(device_dir, "ieee1284_id"),
    `MFG:${identity.maker};CMD:ESC/POS;MDL:${identity.model};CLS:PRINTER;SN:P1;`,
  );
  const lp0 = join(dev, "usb", "lp0");
  const printer = await start_device_printer(join(dir, "pages"), join(dir, "printer.log"), lp0, {
    control: true,
  });
  return {
    ...printer,
    env: { PDV_SYSFS_ROOT: sysfs, PDV_DEV_ROOT: dev },
    members: {
      model,
      connectionType: "usb",
      connectionAddress: lp0,
      usb: { ...identity, serial: "P1" },
    },
  };
}
