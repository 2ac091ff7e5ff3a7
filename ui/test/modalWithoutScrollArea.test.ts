import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { ScrollArea } from '@mantine/core';
import { describe, expect, it } from 'vitest';
import {
  AUTOSIZE_DISPLAY_NAME,
  modalRootWithoutScrollArea,
} from '../vite-plugins/modalWithoutScrollArea';

// The installed @mantine/core's ModalRoot, as the build reads it.
const modalRootFile = resolve(
  import.meta.dirname,
  '../node_modules/@mantine/core/esm/components/Modal/ModalRoot.mjs',
);

describe("the build's ModalRoot without ScrollArea", () => {
  it('asks for ScrollArea.Autosize by the name the installed Mantine gives it', () => {
    const code = modalRootWithoutScrollArea(readFileSync(modalRootFile, 'utf8'));
    expect(code).not.toMatch(/ScrollArea\.mjs/);
    expect(ScrollArea.Autosize.displayName).toBe(AUTOSIZE_DISPLAY_NAME);
    expect(code).toContain(`scrollAreaComponent?.displayName === "${AUTOSIZE_DISPLAY_NAME}"`);
  });

  it('stops the build when ModalRoot no longer reads as expected', () => {
    expect(() => modalRootWithoutScrollArea('export const ModalRoot = () => null;')).toThrow(
      /review the plugin/,
    );
  });
});
