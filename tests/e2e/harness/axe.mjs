// WCAG checks of the screen in view with axe-core, the field's standard rule engine, run inside
// the page in both themes; the findings add up per rule over a walk through the terminal.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const axe_source = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

/** WCAG 2.1 levels A and AA, with the rules axe still calls experimental (the accessible name
 * that must contain the visible text is one); those are kept only when they name a WCAG level. */
const wcag_tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

export const themes = ['light', 'dark'];

async function set_theme(driver, theme) {
  // Mantine's colours follow this attribute; the header's button sets the same one. Colours
  // that change with a transition are read once it has ended (mid-way they are neither theme's).
  await driver.executeAsyncScript(
    `const [theme, done] = arguments;
     document.documentElement.setAttribute('data-mantine-color-scheme', theme);
     requestAnimationFrame(() => requestAnimationFrame(() => {
       const ending = document
         .getAnimations()
         .filter((a) => a.effect && a.effect.getComputedTiming().iterations !== Infinity)
         .map((a) => a.finished.catch(() => {}));
       Promise.all(ending).then(() => requestAnimationFrame(() => done()));
     }));`,
    theme,
  );
}

async function theme_of(driver) {
  return await driver.executeScript(
    "return document.documentElement.getAttribute('data-mantine-color-scheme') || 'light';",
  );
}

/** The violations of the page as it is now: [{ id, help, nodes: [selector, ...] }]. */
async function violations_now(driver) {
  // The document's content policy refuses eval: the driver's own script runs the source instead.
  if (!(await driver.executeScript('return Boolean(window.axe);')))
    await driver.executeScript(`${axe_source}\nreturn true;`);
  const result = await driver.executeAsyncScript(
    `const [tags, done] = arguments;
     window.axe
       .run(document, {
         runOnly: { type: 'tag', values: [...tags, 'experimental'] },
         resultTypes: ['violations'],
       })
       .then(
         (r) => done(JSON.stringify(r.violations.filter((v) => v.tags.some((t) => tags.includes(t))).map((v) => ({
           id: v.id,
           help: v.help,
           nodes: v.nodes.map((n) => n.target.join(' ') + ' | ' + (n.failureSummary || '').split('\\n').slice(1, 2).join('')),
         })))),
         (e) => done(JSON.stringify({ error: String(e) })));`,
    wcag_tags,
  );
  const parsed = JSON.parse(result);
  if (parsed.error) throw new Error(`axe failed: ${parsed.error}`);
  return parsed;
}

/**
 * Collects the violations of every screen checked, per theme. `check(driver, screen)` runs axe
 * in the light and the dark theme and puts the page back in the theme it had.
 */
export function accessibility_audit() {
  const findings = []; // { screen, theme, id, help, nodes }
  return {
    async check(driver, screen) {
      const before = await theme_of(driver);
      for (const theme of themes) {
        await set_theme(driver, theme);
        const found = await violations_now(driver);
        for (const violation of found) findings.push({ screen, theme, ...violation });
        const nodes = found.reduce((sum, v) => sum + v.nodes.length, 0);
        console.log(`axe ${screen} ${theme}: ${nodes} nodes ${found.map((v) => `${v.id}=${v.nodes.length}`).join(' ')}`);
      }
      await set_theme(driver, before);
    },
    findings,
    /** "rule: nodes (screens)" lines per theme, for the report. */
    summary() {
      const lines = [];
      for (const theme of themes) {
        const per_rule = new Map();
        for (const f of findings.filter((x) => x.theme === theme)) {
          const entry = per_rule.get(f.id) ?? { nodes: 0, screens: new Set() };
          entry.nodes += f.nodes.length;
          entry.screens.add(f.screen);
          per_rule.set(f.id, entry);
        }
        const total = [...per_rule.values()].reduce((sum, e) => sum + e.nodes, 0);
        lines.push(`axe ${theme}: ${total} nodes`);
        for (const [id, e] of per_rule) {
          lines.push(`  ${id}: ${e.nodes} nodes on ${e.screens.size} screens (${[...e.screens].join(', ')})`);
        }
      }
      return lines.join('\n');
    },
    /** Every failing node, one line each, for a failure message. */
    details() {
      return findings
        .map((f) => `${f.theme} ${f.screen} ${f.id}: ${f.help}\n    ${f.nodes.join('\n    ')}`)
        .join('\n');
    },
  };
}
