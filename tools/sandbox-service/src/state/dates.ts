// Date texts as the service formats them for display (Brazilian day/month/year, 24-hour clock).
const WEEKDAYS = [
  'domingo',
  'segunda-feira',
  'terça-feira',
  'quarta-feira',
  'quinta-feira',
  'sexta-feira',
  'sábado',
];

const two = (n: number): string => String(n).padStart(2, '0');

export function formatDate(d: Date): string {
  return `${two(d.getDate())}/${two(d.getMonth() + 1)}/${d.getFullYear()}`;
}

export function formatTime(d: Date): string {
  return `${two(d.getHours())}:${two(d.getMinutes())}`;
}

export function formatDateTime(d: Date): string {
  return `${formatDate(d)} ${formatTime(d)}:${two(d.getSeconds())}`;
}

export function weekday(d: Date): string {
  return WEEKDAYS[d.getDay()] ?? '';
}

/** The instant `days` from `now` at the given "HH:MM" local time. */
export function dayAt(now: Date, days: number, hhmm: string): Date {
  const [h, m] = hhmm.split(':').map((p) => Number.parseInt(p, 10));
  const d = new Date(now.getTime());
  d.setDate(d.getDate() + days);
  d.setHours(h ?? 0, m ?? 0, 0, 0);
  return d;
}

/** `hours` from `now`, on a whole minute. */
export function hoursFrom(now: Date, hours: number): Date {
  const d = new Date(now.getTime() + hours * 3600_000);
  d.setSeconds(0, 0);
  return d;
}
