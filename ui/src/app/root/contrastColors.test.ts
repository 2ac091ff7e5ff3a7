import { DEFAULT_THEME, mergeMantineTheme } from '@mantine/core';
import { describe, expect, it } from 'vitest';
import { contrastRatio, contrastVariables } from './contrastColors';
import { theme } from './theme';

const resolved = mergeMantineTheme(DEFAULT_THEME, theme);
const { light, dark } = contrastVariables(resolved);

describe('theme colours', () => {
  it.each(['green', 'red', 'teal', 'orange', 'violet', 'blue', 'gray', 'yellow'])(
    'white text on filled %s reads at AA',
    (name) => {
      expect(contrastRatio(light[`--mantine-color-${name}-filled`], '#ffffff')).toBeGreaterThan(
        4.5,
      );
      expect(contrastRatio(dark[`--mantine-color-${name}-filled`], '#ffffff')).toBeGreaterThan(4.5);
    },
  );

  it.each(['green', 'gray', 'yellow', 'blue'])(
    '%s badge text reads on white and on the dark card',
    (name) => {
      expect(
        contrastRatio(light[`--mantine-color-${name}-light-color`], '#ffffff'),
      ).toBeGreaterThan(4.5);
      expect(
        contrastRatio(dark[`--mantine-color-${name}-light-color`], resolved.colors.dark[6]),
      ).toBeGreaterThan(4.5);
    },
  );

  it('dimmed text reads at AA in both themes', () => {
    expect(contrastRatio(light['--mantine-color-dimmed'], '#ffffff')).toBeGreaterThan(4.5);
    expect(contrastRatio(dark['--mantine-color-dimmed'], resolved.colors.dark[6])).toBeGreaterThan(
      4.5,
    );
  });
});
