import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';

// Mantine's styles come per component (see src/app/root/firstScreenStyles.css): a component
// whose style file nobody imports draws unstyled, and nothing else would say so. Each Mantine
// component with styles brings its "<Name>.module.css.mjs" class map into the bundle, so the
// build can tell which style files every output chunk needs.

const CLASS_MAP = /@mantine\/core\/esm\/.*\/([^/]+)\.module\.css\.mjs$/;
const STYLE_IMPORT = /@import '@mantine\/core\/styles\/([^.']+)\.css';/g;

function importedStyles(file: string): Set<string> {
  return new Set([...readFileSync(file, 'utf8').matchAll(STYLE_IMPORT)].map((m) => m[1]));
}

/**
 * Fails the build when a chunk uses a Mantine component whose styles are not imported: chunks of
 * the first load (entries and what they import statically) by `firstStyles`, lazily loaded
 * chunks by `firstStyles` or `laterStyles`.
 */
export function mantineStylesCheck(firstStyles: string, laterStyles: string): Plugin {
  return {
    name: 'mantine-styles-check',
    apply: 'build',
    generateBundle(_options, bundle) {
      const first = importedStyles(firstStyles);
      const later = importedStyles(laterStyles);
      const chunks = Object.values(bundle).flatMap((c) => (c.type === 'chunk' ? [c] : []));
      const firstLoad = new Set<string>();
      const visit = (fileName: string) => {
        if (firstLoad.has(fileName)) return;
        firstLoad.add(fileName);
        chunks.find((c) => c.fileName === fileName)?.imports.forEach(visit);
      };
      chunks.filter((c) => c.isEntry).forEach((c) => visit(c.fileName));

      const missing: string[] = [];
      for (const chunk of chunks) {
        const early = firstLoad.has(chunk.fileName);
        for (const id of chunk.moduleIds) {
          const name = CLASS_MAP.exec(id)?.[1];
          if (!name || first.has(name) || (!early && later.has(name))) continue;
          missing.push(
            `${name} (${chunk.name}: import it in ${early ? firstStyles : laterStyles})`,
          );
        }
      }
      if (missing.length > 0) {
        this.error(`Mantine components without their styles: ${[...new Set(missing)].join(', ')}`);
      }
    },
  };
}
