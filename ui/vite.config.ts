/// <reference types="vitest/config" />
import { resolve } from 'node:path';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { mantineStylesCheck } from './vite-plugins/mantineStylesCheck';
import { modalWithoutScrollArea } from './vite-plugins/modalWithoutScrollArea';
import { scrollAreaMergeRefs } from './vite-plugins/scrollAreaMergeRefs';

export default defineConfig({
  plugins: [
    react(),
    scrollAreaMergeRefs(),
    modalWithoutScrollArea(),
    mantineStylesCheck(
      resolve(import.meta.dirname, 'src/app/root/firstScreenStyles.css'),
      resolve(import.meta.dirname, 'src/app/root/otherScreenStyles.css'),
    ),
  ],
  // The host serves ui/out at the root of its own scheme, so absolute paths resolve there.
  base: '/',
  resolve: {
    // Our animations use no expressions, so the light player (without eval) is enough.
    alias: [{ find: /^lottie-web$/, replacement: 'lottie-web/build/player/lottie_light' }],
  },
  build: {
    outDir: 'out',
    emptyOutDir: true,
    rollupOptions: {
      input: {
        main: resolve(import.meta.dirname, 'index.html'),
        splashscreen: resolve(import.meta.dirname, 'splashscreen.html'),
      },
    },
  },
  server: { port: 3000, strictPort: true },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./vitest.setup.ts'],
    css: false,
    // Dialog journeys through Testing Library take a few seconds on a loaded two-core machine.
    testTimeout: 20_000,
    include: ['src/**/*.test.{ts,tsx}', 'test/**/*.test.{ts,tsx}'],
  },
});
