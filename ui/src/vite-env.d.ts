/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_URL: string;
  readonly VITE_DEVICE_ID_LINUX?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
