import {
  darken,
  lighten,
  luminance,
  toRgba,
  type CSSVariablesResolver,
  type MantineTheme,
} from '@mantine/core';

/** WCAG 2.1 AA for normal text, with a little room for anti-aliasing and tinted cards. */
const TEXT_CONTRAST = 4.6;

export function contrastRatio(a: string, b: string): number {
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

/**
 * The first of `shades` (then `shades`' last one, darkened or lightened step by step) that
 * reads at AA against every one of `grounds`.
 */
function readableOn(shades: readonly string[], grounds: readonly string[], lighter: boolean) {
  const reads = (color: string) => grounds.every((g) => contrastRatio(color, g) >= TEXT_CONTRAST);
  const found = shades.find(reads);
  if (found) return found;
  let color = shades[shades.length - 1];
  for (let step = 0; step < 20 && !reads(color); step += 1) {
    color = lighter ? lighten(color, 0.08) : darken(color, 0.08);
  }
  return color;
}

/** `color` at `opacity` over `ground`: what a tinted background looks like. */
function tinted(color: string, opacity: number, ground: string): string {
  const front = toRgba(color);
  const back = toRgba(ground);
  const blend = (f: number, g: number) => Math.round(f * opacity + g * (1 - opacity));
  return `rgb(${blend(front.r, back.r)}, ${blend(front.g, back.g)}, ${blend(front.b, back.b)})`;
}

/**
 * Mantine's palette gives white text on green, teal or orange buttons and green or grey text on
 * tinted badges less than 4.5:1: every colour's filled, light, outline and text variables are
 * replaced here by the palette's nearest shades that read at AA on the screens' grounds (white
 * and the light grey of cards in the light theme; the dark body and cards in the dark one).
 */
export const contrastVariables: CSSVariablesResolver = (theme: MantineTheme) => {
  const white = theme.white;
  const lightGrounds = [white, theme.colors.gray[0]];
  const darkGrounds = [theme.colors.dark[7], theme.colors.dark[6], theme.colors.dark[5]];
  const light: Record<string, string> = {
    '--mantine-color-dimmed': theme.colors.gray[7],
    '--mantine-color-placeholder': theme.colors.gray[6],
    '--mantine-color-error': readableOn(theme.colors.red.slice(7), lightGrounds, false),
  };
  const dark: Record<string, string> = {
    '--mantine-color-dimmed': theme.colors.dark[1],
    '--mantine-color-placeholder': theme.colors.dark[2],
    '--mantine-color-error': readableOn(
      [...theme.colors.red.slice(0, 5)].reverse(),
      darkGrounds,
      true,
    ),
  };
  for (const [name, shades] of Object.entries(theme.colors)) {
    if (name === 'dark') continue;
    // Buttons and filled badges carry white text, in both themes.
    const filled = readableOn(shades.slice(7), [white], false);
    const filledHover = darken(filled, 0.1);
    const tint = tinted(shades[7], 0.12, white);
    const lightText = readableOn(shades.slice(7), [...lightGrounds, tint], false);
    Object.assign(light, {
      [`--mantine-color-${name}-filled`]: filled,
      [`--mantine-color-${name}-filled-hover`]: filledHover,
      [`--mantine-color-${name}-light-color`]: lightText,
      [`--mantine-color-${name}-outline`]: lightText,
      [`--mantine-color-${name}-text`]: lightText,
    });
    const darkTint = tinted(shades[3], 0.2, theme.colors.dark[6]);
    const darkText = readableOn(
      [...shades.slice(0, 5)].reverse(),
      [...darkGrounds, darkTint],
      true,
    );
    Object.assign(dark, {
      [`--mantine-color-${name}-filled`]: filled,
      [`--mantine-color-${name}-filled-hover`]: filledHover,
      [`--mantine-color-${name}-light-color`]: darkText,
      [`--mantine-color-${name}-outline`]: darkText,
      [`--mantine-color-${name}-text`]: darkText,
    });
  }
  light['--mantine-color-anchor'] = light[`--mantine-color-${theme.primaryColor}-text`];
  dark['--mantine-color-anchor'] = dark[`--mantine-color-${theme.primaryColor}-text`];
  return { variables: {}, light, dark };
};
