import { Divider, Group, Stack, Text, UnstyledButton } from '@mantine/core';
import { IconChevronRight } from '@tabler/icons-react';
import type { ReactNode } from 'react';
import { SALE_FIRST_CONTROL } from '../widgets/saleFocus';

interface ChoiceRowProps {
  title: ReactNode;
  detail?: ReactNode;
  detailSize?: 'sm' | 'md';
  onChoose: () => void;
  /** Shown but not chosen; the detail says why. */
  disabled?: boolean;
  /** The screen's first control: focused when the list shows and after each sale. */
  marked?: boolean;
}

/** One full-width row of a pick list (event sessions, sectors): title, detail and a chevron. */
export function ChoiceRow({
  title,
  detail,
  detailSize = 'md',
  onChoose,
  disabled = false,
  marked = false,
}: ChoiceRowProps) {
  return (
    <div>
      <UnstyledButton
        w="100%"
        // Six sectors and the seat-map one's note fit a 1024 x 768 window.
        py="xs"
        onClick={onChoose}
        disabled={disabled}
        {...(marked ? SALE_FIRST_CONTROL : {})}
        style={disabled ? { opacity: 0.55, cursor: 'not-allowed' } : undefined}
      >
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
          {!disabled && <IconChevronRight />}
        </Group>
      </UnstyledButton>
      <Divider />
    </div>
  );
}
