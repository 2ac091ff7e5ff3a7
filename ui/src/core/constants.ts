// Build-time client constants.

/** Base URL of the ticketing service, path "/v2/pdv" included. */
export const API_URL: string = import.meta.env.VITE_API_URL || 'http://127.0.0.1:4010/v2/pdv';

/** Time allowed to each attempt of a service request, in milliseconds. */
export const API_TIMEOUT = 5000;

/** Period of the availability refresh of the active sector, in milliseconds. */
export const INTERVAL_REFRESH_TICKETS = 300000;

/** Application identifier sent in the device headers (40 lower-case hexadecimal digits). */
export const APPLICATION_ID: string =
  import.meta.env.VITE_APPLICATION_ID || '6c1f0a7e3b9d4e52a8c7f1d03b6e9a4c2d5f8b17';

/** Device identifier per operating system (40 lower-case hexadecimal digits each). */
export const DEVICE_IDS = {
  windows: import.meta.env.VITE_DEVICE_ID_WINDOWS || '2b7e4c9a1d6f3e8b5a0c7d2f9e4b1a6c3d8f5e20',
  macos: import.meta.env.VITE_DEVICE_ID_MACOS || '9d3a6f1c8e5b2a7d4f0e3c6b9a1d8f5e2c7b4a61',
  linux: import.meta.env.VITE_DEVICE_ID_LINUX || '4e8b1d7a3c9f6e2b5d0a8c3f7e1b4d9a6c2f5e83',
} as const;
