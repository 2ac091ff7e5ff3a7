import { Card, Stack, Text, ThemeIcon, UnstyledButton } from '@mantine/core';
import type { ReactNode } from 'react';

export interface HomeTileProps {
  icon: ReactNode;
  title: string;
  description: string;
  onClick: () => void;
}

/** A large clickable tile of the sale home and the sale module selection. */
export function HomeTile({ icon, title, description, onClick }: HomeTileProps) {
  return (
    <UnstyledButton onClick={onClick} aria-label={title} h="100%">
      <Card withBorder radius="md" padding="lg" h="100%">
        <Stack align="center" gap="xs" ta="center">
          <ThemeIcon size={56} radius="md" variant="light">
            {icon}
          </ThemeIcon>
          <Text fw={700} size="lg">
            {title}
          </Text>
          <Text size="sm" c="dimmed">
            {description}
          </Text>
        </Stack>
      </Card>
    </UnstyledButton>
  );
}
