import { createTheme, Modal } from '@mantine/core';

export const theme = createTheme({
  primaryColor: 'violet',
  fontFamily: 'Liberation Sans, Arial, Helvetica, sans-serif',
  components: {
    // In the host's web view a dialog's closing transition could stall halfway, leaving an
    // empty dialog over the screen: dialogs open and close without animation.
    Modal: Modal.extend({ defaultProps: { transitionProps: { duration: 0 } } }),
  },
});
