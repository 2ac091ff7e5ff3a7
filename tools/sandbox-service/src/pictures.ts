// Product, event and logo pictures, drawn here as small SVG documents.

type Shape = (fg: string) => string;

const shapes: Record<string, Shape> = {
  bottle: (fg) =>
    `<path d="M180 70h40v50q30 20 30 60v150q0 20-20 20h-60q-20 0-20-20V180q0-40 30-60z" fill="${fg}"/>` +
    `<rect x="170" y="200" width="60" height="60" fill="#fff" opacity=".6"/>`,
  can: (fg) =>
    `<rect x="140" y="90" width="120" height="220" rx="18" fill="${fg}"/>` +
    `<rect x="150" y="80" width="100" height="14" rx="6" fill="${fg}" opacity=".7"/>` +
    `<circle cx="200" cy="200" r="34" fill="#fff" opacity=".6"/>`,
  glass: (fg) =>
    `<path d="M130 90h140l-20 220h-100z" fill="${fg}"/>` +
    `<path d="M130 90h140v30h-140z" fill="#fff" opacity=".85"/>`,
  cup: (fg) =>
    `<path d="M140 110h120l-15 200h-90z" fill="${fg}"/>` +
    `<path d="M200 60l20 50h-10l-18-46z" fill="${fg}"/>`,
  popcorn: (fg) =>
    `<path d="M140 160h120l-20 150h-80z" fill="${fg}"/>` +
    `<circle cx="160" cy="150" r="26" fill="#fff7d6"/><circle cx="200" cy="135" r="30" fill="#fff7d6"/>` +
    `<circle cx="240" cy="150" r="26" fill="#fff7d6"/>`,
  burger: (fg) =>
    `<path d="M110 190q90-110 180 0z" fill="${fg}"/>` +
    `<rect x="105" y="200" width="190" height="24" rx="10" fill="#5b8c2a"/>` +
    `<rect x="105" y="228" width="190" height="30" rx="12" fill="#7a3b1d"/>` +
    `<path d="M110 265h180q0 40-30 40h-120q-30 0-30-40z" fill="${fg}"/>`,
  fries: (fg) =>
    `<g fill="#f6c945"><rect x="150" y="90" width="16" height="110"/><rect x="175" y="80" width="16" height="120"/>` +
    `<rect x="200" y="95" width="16" height="105"/><rect x="225" y="85" width="16" height="115"/></g>` +
    `<path d="M135 170h130l-20 140h-90z" fill="${fg}"/>`,
  shirt: (fg) =>
    `<path d="M150 90l50 20 50-20 70 50-30 40-30-15v150h-120V165l-30 15-30-40z" fill="${fg}"/>`,
  stars: (fg) =>
    `<g fill="${fg}"><circle cx="140" cy="140" r="12"/><circle cx="260" cy="120" r="8"/>` +
    `<circle cx="220" cy="220" r="16"/><circle cx="120" cy="260" r="9"/><circle cx="300" cy="250" r="11"/></g>`,
  mask: (fg) =>
    `<path d="M110 110q90-40 180 0v80q0 90-90 110-90-20-90-110z" fill="${fg}"/>` +
    `<circle cx="165" cy="170" r="18" fill="#fff"/><circle cx="235" cy="170" r="18" fill="#fff"/>` +
    `<path d="M160 230q40 30 80 0" stroke="#fff" stroke-width="10" fill="none"/>`,
  note: (fg) =>
    `<rect x="220" y="80" width="16" height="170" fill="${fg}"/>` +
    `<ellipse cx="200" cy="255" rx="40" ry="28" fill="${fg}"/>` +
    `<path d="M236 80q50 20 40 80-10-40-40-40z" fill="${fg}"/>`,
  ticket: (fg) =>
    `<path d="M90 130h220v40a30 30 0 0 0 0 60v40H90v-40a30 30 0 0 0 0-60z" fill="${fg}"/>` +
    `<path d="M240 135v130" stroke="#fff" stroke-width="6" stroke-dasharray="10 8"/>`,
};

interface Picture {
  shape: keyof typeof shapes;
  background: string;
  foreground: string;
  label: string;
  wide: boolean;
}

const pictures: Record<string, Picture> = {
  agua: {
    shape: 'bottle',
    background: '#dff3ff',
    foreground: '#2a8fd6',
    label: 'Água',
    wide: false,
  },
  refrigerante: {
    shape: 'can',
    background: '#ffe3e3',
    foreground: '#d62a2a',
    label: 'Refrigerante',
    wide: false,
  },
  cerveja: {
    shape: 'glass',
    background: '#fff4d6',
    foreground: '#e0a020',
    label: 'Cerveja',
    wide: false,
  },
  suco: {
    shape: 'glass',
    background: '#ffeedd',
    foreground: '#f08a24',
    label: 'Suco',
    wide: false,
  },
  pipoca: {
    shape: 'popcorn',
    background: '#fff0f0',
    foreground: '#d63a3a',
    label: 'Pipoca',
    wide: false,
  },
  hamburguer: {
    shape: 'burger',
    background: '#fff3e0',
    foreground: '#d99a4e',
    label: 'Hambúrguer',
    wide: false,
  },
  batata: {
    shape: 'fries',
    background: '#fff8e0',
    foreground: '#c62828',
    label: 'Batata',
    wide: false,
  },
  camiseta: {
    shape: 'shirt',
    background: '#ece8ff',
    foreground: '#5b3fd6',
    label: 'Camiseta',
    wide: false,
  },
  copo: { shape: 'cup', background: '#e6fff4', foreground: '#1f9d6b', label: 'Copo', wide: false },
  'evento-festival': {
    shape: 'stars',
    background: '#ff9f1c',
    foreground: '#ffffff',
    label: 'Festival de Verão',
    wide: true,
  },
  'evento-teatro': {
    shape: 'mask',
    background: '#6a1b9a',
    foreground: '#f3e5f5',
    label: 'Teatro',
    wide: true,
  },
  'evento-show': {
    shape: 'note',
    background: '#1565c0',
    foreground: '#e3f2fd',
    label: 'Show Acústico',
    wide: true,
  },
  'evento-bar': {
    shape: 'glass',
    background: '#2e7d32',
    foreground: '#fff59d',
    label: 'Bar do Festival',
    wide: true,
  },
  'evento-festa': {
    shape: 'stars',
    background: '#ad1457',
    foreground: '#fce4ec',
    label: 'Festa Única',
    wide: true,
  },
  'logo-termica': {
    shape: 'ticket',
    background: '#ffffff',
    foreground: '#000000',
    label: 'BILHERA',
    wide: false,
  },
};

const escapeXml = (text: string): string =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** The SVG document of a named picture, or null when there is none by that name. */
export function pictureSvg(name: string): string | null {
  const p = pictures[name];
  if (!p) return null;
  const shape = shapes[p.shape];
  if (!shape) return null;
  const [w, h] = p.wide ? [400, 300] : [400, 400];
  const dx = (w - 400) / 2;
  const dy = p.wide ? -40 : 0;
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">` +
    `<rect width="${w}" height="${h}" fill="${p.background}"/>` +
    `<g transform="translate(${dx} ${dy}) ${p.wide ? 'scale(0.8) translate(50 40)' : ''}">${shape(p.foreground)}</g>` +
    `<text x="${w / 2}" y="${h - 24}" text-anchor="middle" font-family="Liberation Sans, Arial, sans-serif" ` +
    `font-size="${p.wide ? 30 : 32}" font-weight="bold" fill="${p.foreground === '#ffffff' ? '#fff' : p.foreground}">` +
    `${escapeXml(p.label)}</text></svg>`
  );
}

export const PICTURE_NAMES: readonly string[] = Object.keys(pictures);
