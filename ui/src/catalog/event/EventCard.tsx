import { AspectRatio, Card, Center, Image, Text, UnstyledButton } from '@mantine/core';
import { IconPhoto } from '@tabler/icons-react';
import type { Ref } from 'react';
import classes from './EventCard.module.css';
import type { EventRecord } from './eventTypes';

/**
 * One event of the list. Its name is what it shows, the title and the date; the picture only
 * illustrates the title beside it.
 */
export function EventCard({
  event,
  onChoose,
  ref,
}: {
  event: EventRecord;
  onChoose: () => void;
  ref?: Ref<HTMLButtonElement>;
}) {
  const picture = event.imagem?.url;
  const title = event.titulo ?? '';
  return (
    <UnstyledButton ref={ref} onClick={onChoose} className={classes.button}>
      <Card withBorder radius="md" padding="sm" className={classes.card}>
        <Card.Section>
          <AspectRatio ratio={4 / 3}>
            {picture ? (
              // The picture fills its 4:3 box whatever its own shape, so cards line up.
              <Image src={picture} alt="" loading="lazy" w="100%" h="100%" fit="cover" />
            ) : (
              <Center bg="gray.3" data-testid="no-picture">
                <IconPhoto size={40} color="gray" aria-hidden />
              </Center>
            )}
          </AspectRatio>
        </Card.Section>
        <Text fw={700} mt="sm" lineClamp={2} className={classes.title}>
          {title}
        </Text>
        <Text size="sm" c="dimmed">
          {event.data ?? ''}
        </Text>
      </Card>
    </UnstyledButton>
  );
}
