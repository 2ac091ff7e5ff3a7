import { resolve } from 'node:path';
import type { Plugin } from 'vite';

// Mantine's ScrollArea (on the first screen) takes one hook, useMergeRefs, from
// @floating-ui/react, which brings all of floating-ui (about 26 KB) into the main script.
// @mantine/hooks, already there, merges refs as well: ScrollArea gets it instead. Popovers and
// tooltips, in later chunks, keep floating-ui.

const SCROLL_AREA = /@mantine[\\/]core[\\/]esm[\\/]components[\\/]ScrollArea[\\/][^\\/]+\.mjs$/;

export function scrollAreaMergeRefs(): Plugin {
  const shim = resolve(import.meta.dirname, 'mergeRefsFromMantineHooks.ts');
  return {
    name: 'scroll-area-merge-refs',
    enforce: 'pre',
    resolveId(source, importer) {
      if (source === '@floating-ui/react' && importer && SCROLL_AREA.test(importer)) return shim;
      return null;
    },
  };
}
