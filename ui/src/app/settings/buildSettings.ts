// Build settings shown on the about screen (CMake passes them to the UI build).

/** The maker's name ("Desenvolvido por"). */
export const MAKER_NAME: string = import.meta.env.VITE_MAKER || 'Bilhera Tickets';

/** The support site's address, without a trailing slash. */
export const SUPPORT_URL: string = (
  import.meta.env.VITE_SUPPORT_URL || 'https://bilhera.com.br'
).replace(/\/+$/, '');

/** Where the support link leads: the site's root with our campaign tag. */
export const SUPPORT_LINK = `${SUPPORT_URL}/?utm_source=app-printer-desktop`;

/**
 * Whether this terminal updates itself. A user install without release settings is built with
 * it off (it would trust the test key), and the about screen says so.
 */
export const SELF_UPDATE: boolean = import.meta.env.VITE_SELF_UPDATE !== 'false';
