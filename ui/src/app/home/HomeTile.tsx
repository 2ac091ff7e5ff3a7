import { Card, Text, ThemeIcon, UnstyledButton } from '@mantine/core';
import type { ReactNode } from 'react';
import classes from './HomeTile.module.css';

export interface HomeTileProps {
  icon: ReactNode;
  title: string;
  description: string;
  onClick: () => void;
}

/** A large clickable tile of the sale home and the sale module selection. */
export function HomeTile({ icon, title, description, onClick }: HomeTileProps) {
  return (
    <UnstyledButton onClick={onClick} aria-label={title} className={classes.tile}>
      <Card withBorder radius="lg" padding="xl" className={classes.card}>
        <ThemeIcon size={88} radius="xl" variant="light">
          {icon}
        </ThemeIcon>
        <Text className={classes.title}>{title}</Text>
        <Text className={classes.description}>{description}</Text>
      </Card>
    </UnstyledButton>
  );
}

/** The grid of home tiles: four columns at most, six on very wide windows, the width filled. */
export function TileGrid({ children }: { children: ReactNode }) {
  return <div className={classes.grid}>{children}</div>;
}
