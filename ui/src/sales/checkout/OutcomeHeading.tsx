import { Stack, Text, ThemeIcon } from '@mantine/core';
import type { ReactNode } from 'react';

/** The coloured circle with its icon and the one-line outcome of a registration step view. */
export function OutcomeHeading({
  color,
  icon,
  children,
}: {
  color: 'green' | 'red';
  icon: ReactNode;
  children: ReactNode;
}) {
  return (
    <Stack align="center" gap="sm">
      <ThemeIcon color={color} size={72} radius="xl">
        {icon}
      </ThemeIcon>
      <Text c={color} fw={700} size="xl" ta="center">
        {children}
      </Text>
    </Stack>
  );
}
