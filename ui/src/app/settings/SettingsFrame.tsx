import { Card, Stack, Text, Title } from '@mantine/core';
import type { ReactNode } from 'react';

interface SettingsFrameProps {
  title: string;
  description: string;
  children: ReactNode;
}

/** The card of the settings screens: title, description under it, then the content. */
export function SettingsFrame({ title, description, children }: SettingsFrameProps) {
  return (
    <Card withBorder radius="md" m="md" h="calc(100vh - 2 * var(--mantine-spacing-md))">
      <Stack gap={4} mb="md">
        <Title order={3}>{title}</Title>
        <Text c="dimmed" size="sm">
          {description}
        </Text>
      </Stack>
      <Stack style={{ flex: 1, minHeight: 0 }}>{children}</Stack>
    </Card>
  );
}
