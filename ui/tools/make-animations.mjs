// Writes the looping Lottie animations of the UI (src/assets/animations/*.json).
// They are drawn here from plain shapes so the files stay small and ours: run
// `node tools/make-animations.mjs` after changing a drawing.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const outDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'assets', 'animations');
const FRAMES = 60;
const SIZE = 300;
const violet = [0.486, 0.227, 0.929, 1];
const lilac = [0.655, 0.545, 0.98, 1];
const amber = [0.98, 0.69, 0.18, 1];
const white = [1, 1, 1, 1];

const still = (k) => ({ a: 0, k });
const ease = { i: { x: [0.42], y: [1] }, o: { x: [0.58], y: [0] } };
/** An animated property through [frame, value] keys; values are arrays. */
const keyed = (keys) => ({
  a: 1,
  k: keys.map(([t, s], i) => (i === keys.length - 1 ? { t, s } : { t, s, ...ease })),
});

const transform = (extra = {}) => ({
  ty: 'tr',
  p: still([0, 0]),
  a: still([0, 0]),
  s: still([100, 100]),
  r: still(0),
  o: still(100),
  ...extra,
});
const fill = (color) => ({ ty: 'fl', c: still(color), o: still(100), r: 1 });
const stroke = (color, width) => ({
  ty: 'st',
  c: still(color),
  o: still(100),
  w: still(width),
  lc: 2,
  lj: 2,
});
const ellipse = (w, h = w) => ({ ty: 'el', p: still([0, 0]), s: still([w, h]), d: 1 });
const rect = (w, h, r) => ({ ty: 'rc', p: still([0, 0]), s: still([w, h]), r: still(r), d: 1 });
const path = (vertices, closed = true) => ({
  ty: 'sh',
  ks: still({
    c: closed,
    v: vertices,
    i: vertices.map(() => [0, 0]),
    o: vertices.map(() => [0, 0]),
  }),
});
const group = (items, tr = {}) => ({ ty: 'gr', it: [...items, transform(tr)] });

let layerIndex = 0;
const layer = (shapes, ks = {}) => ({
  ddd: 0,
  ind: ++layerIndex,
  ty: 4,
  nm: `layer ${layerIndex}`,
  sr: 1,
  ks: {
    o: still(100),
    r: still(0),
    p: still([SIZE / 2, SIZE / 2, 0]),
    a: still([0, 0, 0]),
    s: still([100, 100, 100]),
    ...ks,
  },
  ao: 0,
  shapes,
  ip: 0,
  op: FRAMES,
  st: 0,
  bm: 0,
});

const animation = (name, layers) => {
  layerIndex = 0;
  return {
    v: '5.7.0',
    fr: 30,
    ip: 0,
    op: FRAMES,
    w: SIZE,
    h: SIZE,
    nm: name,
    ddd: 0,
    assets: [],
    layers: layers(),
  };
};

/** A scale that rises and falls once per loop, starting at a phase (0..1) of the loop. */
const pulse = (low, high, phase) => {
  const wave = (frame) => {
    const x = (frame / FRAMES + phase) % 1;
    return x < 0.5 ? low + (high - low) * x * 2 : high - (high - low) * (x - 0.5) * 2;
  };
  const peak = Math.round(((1.5 - phase) % 1) * FRAMES);
  const trough = Math.round(((1 - phase) % 1) * FRAMES);
  const frames = [...new Set([0, peak, trough, FRAMES])].sort((a, b) => a - b);
  return keyed(frames.map((t) => [t, [wave(t), wave(t), 100]]));
};

const animations = {
  // splash: three dots pulsing one after the other
  loader: () =>
    [0, 1, 2].map((i) =>
      layer([group([ellipse(40), fill(i === 1 ? lilac : violet)])], {
        p: still([90 + i * 60, 150, 0]),
        s: pulse(50, 130, i / 3),
      }),
    ),
  // default: eight dots around a ring, brightness running round
  default: () =>
    Array.from({ length: 8 }, (_, i) => {
      const angle = (i / 8) * Math.PI * 2;
      return layer([group([ellipse(26), fill(violet)])], {
        p: still([150 + Math.cos(angle) * 80, 150 + Math.sin(angle) * 80, 0]),
        s: pulse(40, 120, i / 8),
      });
    }),
  // ticket: a ticket with notched sides, swaying
  ticket: () => [
    layer(
      [
        group([
          path([
            [-90, -50],
            [90, -50],
            [90, -14],
            [76, 0],
            [90, 14],
            [90, 50],
            [-90, 50],
            [-90, 14],
            [-76, 0],
            [-90, -14],
          ]),
          fill(violet),
        ]),
        group([
          path(
            [
              [30, -38],
              [30, 38],
            ],
            false,
          ),
          stroke(white, 4),
        ]),
        group([rect(70, 12, 6), fill(white)], { p: still([-25, -14]) }),
        group([rect(50, 12, 6), fill(lilac)], { p: still([-35, 12]) }),
      ],
      {
        r: keyed([
          [0, [-8]],
          [30, [8]],
          [60, [-8]],
        ]),
      },
    ),
  ],
  // payment: a coin turning over above a card
  payment: () => [
    layer(
      [
        group([rect(180, 110, 14), fill(violet)]),
        group([rect(180, 20, 0), fill([0.2, 0.1, 0.4, 1])], { p: still([0, -25]) }),
        group([rect(50, 12, 6), fill(white)], { p: still([-50, 25]) }),
      ],
      { p: still([150, 190, 0]) },
    ),
    layer([group([ellipse(70), fill(amber)]), group([ellipse(46), stroke(white, 5)])], {
      p: keyed([
        [0, [150, 70, 0]],
        [30, [150, 90, 0]],
        [60, [150, 70, 0]],
      ]),
      s: keyed([
        [0, [100, 100, 100]],
        [15, [8, 100, 100]],
        [30, [100, 100, 100]],
        [45, [8, 100, 100]],
        [60, [100, 100, 100]],
      ]),
    }),
  ],
  // api: rings going out from a point, as a signal to the service
  api: () => [
    ...[0, 1, 2].map((i) =>
      layer([group([ellipse(200), stroke(violet, 8)])], {
        s: keyed([
          [0, [10 + i * 30, 10 + i * 30, 100]],
          [60, [40 + i * 30, 40 + i * 30, 100]],
        ]),
        o: keyed([
          [0, [100 - i * 30]],
          [60, [70 - i * 30]],
        ]),
      }),
    ),
    layer([group([ellipse(30), fill(lilac)])]),
  ],
  // map: a location pin bouncing over its shadow
  map: () => [
    layer([group([ellipse(70, 16), fill([0, 0, 0, 0.25])])], {
      p: still([150, 240, 0]),
      s: keyed([
        [0, [100, 100, 100]],
        [30, [60, 60, 100]],
        [60, [100, 100, 100]],
      ]),
    }),
    layer(
      [
        group([ellipse(34), fill(white)], { p: still([0, -60]) }),
        group(
          [
            {
              ty: 'sh',
              ks: still({
                c: true,
                v: [
                  [0, 0],
                  [-50, -60],
                  [0, -110],
                  [50, -60],
                ],
                i: [
                  [0, 0],
                  [0, 22],
                  [-28, 0],
                  [0, -28],
                ],
                o: [
                  [0, 0],
                  [0, -28],
                  [28, 0],
                  [0, 22],
                ],
              }),
            },
            fill(violet),
          ],
          {},
        ),
      ],
      {
        p: keyed([
          [0, [150, 230, 0]],
          [30, [150, 180, 0]],
          [60, [150, 230, 0]],
        ]),
      },
    ),
  ],
};

for (const [name, draw] of Object.entries(animations)) {
  writeFileSync(join(outDir, `${name}.json`), JSON.stringify(animation(name, draw)));
}
