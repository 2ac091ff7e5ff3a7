import { invoke } from '../../native';
import { APPLICATION_ID, DEVICE_IDS } from '../constants';
import { logError } from '../log';

type SystemName = 'Windows' | 'MacOS' | 'Linux';

function systemOf(platform: string | null): keyof typeof DEVICE_IDS | null {
  switch (platform) {
    case 'win32':
    case 'windows':
      return 'windows';
    case 'darwin':
    case 'macos':
      return 'macos';
    case 'linux':
      return 'linux';
    default:
      return null;
  }
}

const SYSTEM_NAMES: Record<keyof typeof DEVICE_IDS, SystemName> = {
  windows: 'Windows',
  macos: 'MacOS',
  linux: 'Linux',
};

/** Application and device identity, asked of the host once and kept for the run. */
export class SystemServiceImpl {
  app: { version: string | null } = { version: null };
  os: { name: string | null; version: string | null; platform: string | null } = {
    name: null,
    version: null,
    platform: null,
  };
  ready = false;

  async initialize(): Promise<void> {
    if (this.ready) return;
    try {
      const info = await invoke('get_system_info');
      this.app = { version: info.app.version };
      this.os = { name: info.os.name, version: '-', platform: info.os.platform };
      this.ready = true;
    } catch (failure) {
      logError('SystemService.initialize', failure);
    }
  }

  getApplicationId(): string {
    return APPLICATION_ID;
  }

  getApplicationName(): string {
    return 'Print Server';
  }

  async getApplicationVersion(): Promise<string | null> {
    await this.initialize();
    return this.app.version;
  }

  async getSystemPlatform(): Promise<string | null> {
    await this.initialize();
    return this.os.platform;
  }

  async getSystemName(): Promise<SystemName | null> {
    const system = systemOf(await this.getSystemPlatform());
    return system ? SYSTEM_NAMES[system] : null;
  }

  async getDeviceId(): Promise<string | null> {
    const system = systemOf(await this.getSystemPlatform());
    return system ? DEVICE_IDS[system] : null;
  }
}

export const SystemService = new SystemServiceImpl();

/** The headers that identify this terminal on the login and token renewal requests. */
export async function getDeviceHeaders(
  system: SystemServiceImpl = SystemService,
): Promise<Record<string, string>> {
  const [deviceId, systemName, version] = await Promise.all([
    system.getDeviceId(),
    system.getSystemName(),
    system.getApplicationVersion(),
  ]);
  return {
    'x-device-id': deviceId ?? '',
    'x-device-name': `${system.getApplicationName()} v${version} (${systemName})`,
    'x-application-id': system.getApplicationId(),
  };
}
