import { AspectRatio, Card, Center, Image, Text, UnstyledButton } from '@mantine/core';
import { IconPhoto } from '@tabler/icons-react';
import type { EventRecord } from './eventTypes';

export function EventCard({ event, onChoose }: { event: EventRecord; onChoose: () => void }) {
  const picture = event.imagem?.url;
  return (
    <UnstyledButton onClick={onChoose} aria-label={event.titulo}>
      <Card withBorder radius="md" padding="xs">
        <Card.Section>
          <AspectRatio ratio={4 / 3}>
            {picture ? (
              <Image src={picture} alt={event.titulo} loading="lazy" width={385} height={289} />
            ) : (
              <Center bg="gray.3" data-testid="no-picture">
                <IconPhoto size={40} color="gray" />
              </Center>
            )}
          </AspectRatio>
        </Card.Section>
        <Text fw={700} mt="xs" truncate="end">
          {event.titulo}
        </Text>
        <Text size="xs" c="dimmed">
          {event.data}
        </Text>
      </Card>
    </UnstyledButton>
  );
}
