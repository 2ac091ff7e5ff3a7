// Where the suite finds the built application, its tools and its scratch space.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const e2e_dir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const repo_root = resolve(e2e_dir, '..', '..');
const build_dir = process.env.PDV_BUILD_DIR
  ? resolve(process.env.PDV_BUILD_DIR)
  : join(repo_root, 'build');

export const pdv_binary = join(build_dir, 'src', 'pdv');
export const virtual_printer_binary = join(
  build_dir,
  'tools',
  'virtual-printer',
  'virtual-printer',
);
export const sandbox_dir = process.env.PDV_SANDBOX_DIR
  ? resolve(process.env.PDV_SANDBOX_DIR)
  : join(repo_root, 'tools', 'sandbox-service');
export const artifacts_dir = join(e2e_dir, 'artifacts');

// The data directory name under XDG_DATA_HOME is the bundle identifier of the build.
export const bundle_id = 'br.com.bilhera.pdv';
