import type { Plugin } from 'vite';

// Mantine's ModalRoot imports ScrollArea only to tell whether the modal was given
// ScrollArea.Autosize as its scroll area (then it marks the root "data-offset-scrollbars"). That
// one comparison brings all of ScrollArea (about 15 KB) into the main script with the login's
// dialog. ScrollArea.Autosize carries a display name of its own, so the same question is asked
// of the component's name and ScrollArea stays with the screens that draw one.

const MODAL_ROOT = /@mantine[\\/]core[\\/]esm[\\/]components[\\/]Modal[\\/]ModalRoot\.mjs$/;
const SCROLL_AREA_IMPORT = "import { ScrollArea } from '../ScrollArea/ScrollArea.mjs';\n";
const AUTOSIZE_COMPARISON = 'scrollAreaComponent === ScrollArea.Autosize';
/** ScrollArea.Autosize's display name in @mantine/core (a test checks it against the library). */
export const AUTOSIZE_DISPLAY_NAME = '@mantine/core/ScrollAreaAutosize';

/** ModalRoot's source with the Autosize comparison made by display name; throws if it changed. */
export function modalRootWithoutScrollArea(code: string): string {
  if (!code.includes(SCROLL_AREA_IMPORT) || !code.includes(AUTOSIZE_COMPARISON)) {
    throw new Error(
      "Mantine's ModalRoot no longer compares its scroll area with ScrollArea.Autosize as " +
        'vite-plugins/modalWithoutScrollArea.ts expects: review the plugin',
    );
  }
  return code
    .replace(SCROLL_AREA_IMPORT, '')
    .replace(
      AUTOSIZE_COMPARISON,
      `scrollAreaComponent?.displayName === ${JSON.stringify(AUTOSIZE_DISPLAY_NAME)}`,
    );
}

export function modalWithoutScrollArea(): Plugin {
  return {
    name: 'modal-without-scroll-area',
    enforce: 'pre',
    transform(code, id) {
      if (!MODAL_ROOT.test(id)) return null;
      return { code: modalRootWithoutScrollArea(code), map: null };
    },
  };
}
