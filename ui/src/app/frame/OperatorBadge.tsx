import { Stack, Text } from '@mantine/core';
import { useAppSelector } from '../hooks';

/** Who is logged in and at which point of sale, so a shared counter shows whose sales these are. */
export function OperatorBadge() {
  const user = useAppSelector((state) => state.auth.user);
  const name = user?.name;
  const pointOfSale = user?.pontovenda?.nome;
  if (!name && !pointOfSale) return null;
  return (
    <Stack gap={0} maw={220} style={{ minWidth: 0 }} aria-label="Operador" ta="right">
      {name && (
        <Text size="sm" fw={600} truncate>
          {name}
        </Text>
      )}
      {pointOfSale && (
        <Text size="xs" c="dimmed" truncate>
          {pointOfSale}
        </Text>
      )}
    </Stack>
  );
}
