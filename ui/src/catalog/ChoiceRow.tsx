import { Divider, Group, Stack, Text, UnstyledButton } from '@mantine/core';
import { IconChevronRight } from '@tabler/icons-react';
import type { ReactNode } from 'react';

interface ChoiceRowProps {
  title: ReactNode;
  detail?: ReactNode;
  detailSize?: 'sm' | 'md';
  onChoose: () => void;
}

/** One full-width row of a pick list (event sessions, sectors): title, detail and a chevron. */
export function ChoiceRow({ title, detail, detailSize = 'md', onChoose }: ChoiceRowProps) {
  return (
    <div>
      <UnstyledButton w="100%" py="sm" onClick={onChoose}>
        <Group justify="space-between" wrap="nowrap">
          <Stack gap={0}>
            <Text size="xl" fw={700}>
              {title}
            </Text>
            {detail && (
              <Text size={detailSize} c="dimmed">
                {detail}
              </Text>
            )}
          </Stack>
          <IconChevronRight />
        </Group>
      </UnstyledButton>
      <Divider />
    </div>
  );
}
