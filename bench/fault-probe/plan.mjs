// The trials of a run, drawn from a seed so that a run can be repeated: which fault each sale
// meets, how many vouchers it prints and when a kill lands.

/** A small seeded generator (mulberry32): the same seed gives the same trials. */
export function seeded_random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const integer = (random, low, high) => low + Math.floor(random() * (high - low + 1));
const pick = (random, list) => list[Math.floor(random() * list.length)];

/**
 * One round of twenty-two trials: about half are kills spread over the sale (before the answer,
 * while a late answer is on its way, while pages print, as the last page comes out), the rest
 * the other faults.
 */
const round = [
  "kill-early",
  "kill-early",
  "kill-answer-late",
  "kill-answer-late",
  "kill-answer-late",
  "kill-printing",
  "kill-printing",
  "kill-printing-late",
  "kill-printing-late",
  "kill-end",
  "lost-answer",
  "lost-answer",
  "lost-answer-late",
  "paper-out",
  "paper-out",
  "printer-stalled",
  "printer-silent",
  "null-answer",
  "journal-read-only",
  "journal-read-only-during",
  "printer-power-loss",
  "usb-power-loss",
];

function trial_of(kind, random) {
  const waters = integer(random, 2, 6);
  const trial = { kind, waters };
  switch (kind) {
    case "kill-early":
      trial.kill_after_ms = integer(random, 0, 250);
      break;
    case "kill-answer-late":
      trial.late_ms = integer(random, 1500, 4500);
      trial.kill_after_ms = integer(random, 0, trial.late_ms);
      break;
    case "kill-printing-late":
      trial.late_ms = integer(random, 800, 3000);
    // falls through: then killed while the pages print, as without the late answer
    case "kill-printing":
      trial.kill_at_page = integer(random, 0, waters - 1);
      trial.kill_after_ms = integer(random, 0, 250);
      break;
    case "kill-end":
      trial.kill_after_ms = integer(random, 0, 400);
      break;
    case "lost-answer":
      break;
    case "lost-answer-late":
      // longer than the terminal waits (5 s): the answer comes after it gave up
      trial.late_ms = integer(random, 6000, 9000);
      break;
    case "printer-stalled":
      // more than the jammed printer's buffer holds, so the job stops mid-way
      trial.waters = 6;
      // the operator takes the terminal's offer while the printer is still jammed, or clears
      // the jam first and looks at what came out
      trial.retry_while_jammed = random() < 0.5;
      break;
    case "paper-out":
      trial.paper_out_after = integer(random, 1, waters - 1);
      break;
    case "null-answer":
      trial.body = pick(random, ["null", "", {}]);
      trial.then = pick(random, ["retry", "cancel"]);
      break;
    case "printer-power-loss":
    case "usb-power-loss":
      // a model that confirms each page printed (GS ( H), or one that does not
      trial.model = pick(random, ["epson-tm-t20x", "elgin-i9"]);
      trial.loss_at_page = integer(random, 0, waters - 1);
      trial.loss_after_ms = integer(random, 0, 250);
      break;
    case "journal-read-only-during":
      trial.late_ms = integer(random, 1500, 2500);
      trial.kill_at_page = random() < 0.5 ? integer(random, 0, waters - 1) : null;
      break;
  }
  return trial;
}

/** `count` trials: whole rounds shuffled, so every kind comes up in a short run too. */
export function plan_trials(count, random) {
  const kinds = [];
  while (kinds.length < count) {
    const next = [...round];
    for (let i = next.length - 1; i > 0; i -= 1) {
      const j = Math.floor(random() * (i + 1));
      [next[i], next[j]] = [next[j], next[i]];
    }
    kinds.push(...next);
  }
  return kinds
    .slice(0, count)
    .map((kind, index) => ({ index: index + 1, ...trial_of(kind, random) }));
}
