// WebKit keeps style data of every element it styles under an ancestor whose inline style sets a
// CSS variable (the UI library's components all do), after the element is gone, until the
// document's set of style sheets changes and it starts a new style resolver: a few KB for each
// component a screen mounts, for the whole day. A sheet put in and taken out now and then makes
// that change, so what a day of sales leaves behind stays bounded.

/** How often the page's style resolver is renewed. */
export const STYLE_RESOLVER_RENEWAL_MS = 60_000;

/** Adds a sheet that matches nothing, lets the page's style take it in, and takes it out. */
export function renewStyleResolver(doc: Document = document): void {
  const sheet = doc.createElement('style');
  sheet.textContent = '[data-style-renewal]{color:inherit}';
  doc.head.append(sheet);
  // Reading a computed value applies the new sheet before it goes: added and taken out within
  // one style update, it would change nothing.
  doc.defaultView?.getComputedStyle(doc.documentElement).getPropertyValue('color');
  sheet.remove();
}

/** Renews the style resolver every `intervalMs`; returns what stops it. */
export function startStyleResolverRenewal(
  intervalMs: number = STYLE_RESOLVER_RENEWAL_MS,
  doc: Document = document,
): () => void {
  const timer = setInterval(() => renewStyleResolver(doc), intervalMs);
  return () => clearInterval(timer);
}
