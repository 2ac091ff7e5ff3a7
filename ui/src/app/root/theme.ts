import { createTheme } from '@mantine/core';

export const theme = createTheme({
  primaryColor: 'violet',
  fontFamily: 'Liberation Sans, Arial, Helvetica, sans-serif',
});
