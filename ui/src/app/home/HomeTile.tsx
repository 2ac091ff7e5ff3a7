import { Card, Text, ThemeIcon, UnstyledButton } from '@mantine/core';
import { useId, type ReactNode } from 'react';
import { useFirstFocus } from '../../widgets/firstFocus';
import classes from './HomeTile.module.css';

export interface HomeTileProps {
  icon: ReactNode;
  title: string;
  description: string;
  onClick: () => void;
  /** The screen's main control: it takes the focus when the screen is shown. */
  firstFocus?: boolean;
}

/**
 * A large clickable tile of the sale home and the sale module selection. The button is the
 * title (its name), stretched over the whole card; the line under it is its description.
 */
export function HomeTile({ icon, title, description, onClick, firstFocus = false }: HomeTileProps) {
  const ref = useFirstFocus<HTMLButtonElement>(firstFocus);
  const descriptionId = useId();
  return (
    <Card withBorder radius="lg" className={classes.card}>
      <ThemeIcon radius="xl" variant="light" className={classes.icon} aria-hidden>
        {icon}
      </ThemeIcon>
      <UnstyledButton
        ref={ref}
        onClick={onClick}
        aria-describedby={descriptionId}
        className={classes.tile}
      >
        {title}
      </UnstyledButton>
      <Text id={descriptionId} className={classes.description}>
        {description}
      </Text>
    </Card>
  );
}

/**
 * The grid of home tiles: four columns at most, six on very wide windows, the width filled;
 * five tiles go three and two, or all in a row on a wide window.
 */
export function TileGrid({ children }: { children: ReactNode }) {
  return <div className={classes.grid}>{children}</div>;
}
