// Where the start-up time goes, written once to the developer log when the splash closes (the
// start-up benchmark reads it). Milliseconds from the start of the page's navigation.

const marks: [string, number][] = [];

export function markStartup(name: string): void {
  if (typeof performance !== 'undefined') marks.push([name, Math.round(performance.now())]);
}

let written = false;

/** One log line: navigation start (ms since the epoch), page load steps and the marks. */
export function logStartupTimeline(): void {
  if (written || typeof performance === 'undefined') return;
  written = true;
  const navigation = performance.getEntriesByType('navigation')[0] as
    PerformanceNavigationTiming | undefined;
  // WebKit gives files of the host's own scheme no usable resource timing: the script's download
  // shows only as part of the way from "dom" to "script".
  const steps: [string, number | undefined][] = [
    ['html', navigation?.responseEnd],
    ['dom', navigation?.domInteractive],
    ...marks,
    ['close', performance.now()],
  ];
  const text = steps
    .filter(([, at]) => at !== undefined && at > 0)
    .map(([name, at]) => `${name}=${Math.round(at as number)}`)
    .join(' ');
  console.info(`startup: origin=${Math.round(performance.timeOrigin)} ${text}`);
}
