import {
  CloseButton,
  createTheme,
  type CloseButtonProps,
  Modal,
  type MantineThemeOverride,
} from '@mantine/core';

/**
 * One theme for the whole terminal: a box-office screen read at arm's length and used by
 * touch, so text is a step larger than a web page's, radii and spacing are one scale, and the
 * control heights (at least 44 px) come from terminal.css.
 */
export const theme: MantineThemeOverride = createTheme({
  primaryColor: 'violet',
  primaryShade: { light: 7, dark: 5 },
  fontFamily: 'Liberation Sans, Arial, Helvetica, sans-serif',
  headings: { fontFamily: 'Liberation Sans, Arial, Helvetica, sans-serif', fontWeight: '700' },
  defaultRadius: 'md',
  fontSizes: { xs: '0.8125rem', sm: '0.9375rem', md: '1rem', lg: '1.1875rem', xl: '1.375rem' },
  spacing: { xs: '0.625rem', sm: '0.875rem', md: '1.125rem', lg: '1.5rem', xl: '2rem' },
  // Keyboard focus is always visible; a touch or a click does not draw the ring.
  focusRing: 'auto',
  cursorType: 'pointer',
  // Shadows without blur. The views paint in software, and a blurred shadow is blurred again on
  // every repaint of anything it touches, even through a dialog's overlay: a spinner in the
  // checkout dialog over the sale screen's cards kept the page from drawing the sale result for
  // about a second on a busy 2-core machine (0.1 s with these).
  shadows: {
    xs: '0 1px 0 rgba(0, 0, 0, 0.06)',
    sm: '0 1px 0 rgba(0, 0, 0, 0.1)',
    md: '0 2px 0 rgba(0, 0, 0, 0.1)',
    lg: '0 2px 0 rgba(0, 0, 0, 0.12)',
    xl: '0 3px 0 rgba(0, 0, 0, 0.14)',
  },
  components: {
    // In the host's web view a dialog's closing transition could stall halfway, leaving an
    // empty dialog over the screen: dialogs open and close without animation.
    // No scroll lock: it marks the body and sets a CSS variable there on every open and close,
    // which restyles the whole page under a new set of inherited variables, and WebKit keeps
    // style data of each such pass (about 35 KB a sale, for good). The screen frame fills the
    // window and scrolls inside its own areas: the document itself has nothing to scroll.
    Modal: Modal.extend({
      defaultProps: { transitionProps: { duration: 0 }, radius: 'md', lockScroll: false },
    }),
    // Every close control (dialogs, toasts, notices) says what it does to a screen reader.
    CloseButton: CloseButton.extend({
      defaultProps: { 'aria-label': 'Fechar' } as Partial<CloseButtonProps>,
    }),
  },
});
