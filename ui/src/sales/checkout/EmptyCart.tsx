import { Card, Stack, Text } from '@mantine/core';
import { IconShoppingCart } from '@tabler/icons-react';

export function EmptyCart() {
  return (
    <Card withBorder radius="md" py="xl">
      <Stack align="center" gap="xs">
        <IconShoppingCart size={40} stroke={1.5} />
        <Text c="dimmed">Nenhum item foi adicionado!</Text>
      </Stack>
    </Card>
  );
}
