/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_URL?: string;
  readonly VITE_APPLICATION_ID?: string;
  readonly VITE_DEVICE_ID_WINDOWS?: string;
  readonly VITE_DEVICE_ID_MACOS?: string;
  readonly VITE_DEVICE_ID_LINUX?: string;
  readonly VITE_MAKER?: string;
  readonly VITE_SUPPORT_URL?: string;
  readonly VITE_BUNDLE_ID?: string;
  readonly VITE_SELF_UPDATE?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
