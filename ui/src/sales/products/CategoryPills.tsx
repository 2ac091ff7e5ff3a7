import '@mantine/carousel/styles.css';
import { Carousel } from '@mantine/carousel';
import { Button } from '@mantine/core';
import type { EmblaCarouselType } from 'embla-carousel';
import { useCallback, useState } from 'react';
import type { ProductCategory } from '../../catalog/product/productTypes';
import classes from './CategoryPills.module.css';

/** Whether the carousel can scroll back and on, followed as it scrolls and resizes. */
function useScrollEnds() {
  const [ends, setEnds] = useState({ prev: false, next: false });
  const follow = useCallback((embla: EmblaCarouselType) => {
    const update = () => setEnds({ prev: embla.canScrollPrev(), next: embla.canScrollNext() });
    update();
    embla.on('select', update).on('reInit', update).on('resize', update);
  }, []);
  return { ends, follow };
}

export interface CategoryPillsProps {
  categories: ProductCategory[];
  active: number | null;
  onChange: (id: number | null) => void;
}

/** One pill per category in a carousel; the active pill is filled, tapping it again clears it. */
export function CategoryPills({ categories, active, onChange }: CategoryPillsProps) {
  const { ends, follow } = useScrollEnds();
  if (categories.length === 0) return null;
  return (
    <Carousel
      getEmblaApi={follow}
      classNames={{ root: classes.pills, slide: classes.slide, control: classes.control }}
      previousControlProps={{ disabled: !ends.prev, 'aria-label': 'Categorias anteriores' }}
      nextControlProps={{ disabled: !ends.next, 'aria-label': 'Próximas categorias' }}
      aria-label="Categorias"
      // Each pill as wide as its name (never cut), sharing what is left of the row.
      slideSize="auto"
      slideGap="xs"
      emblaOptions={{ align: 'start', containScroll: 'trimSnaps', dragFree: false }}
      withControls
      withKeyboardEvents
      controlsOffset={0}
      controlSize={44}
      // The arrows sit in the root's side padding, outside the scrolling viewport: a pill
      // never slides under one.
      styles={{ root: { padding: '0 52px' } }}
    >
      {categories.map((category) => (
        <Carousel.Slide key={category.id}>
          <Button
            fullWidth
            size="md"
            px="sm"
            radius="xl"
            variant={active === category.id ? 'filled' : 'default'}
            aria-pressed={active === category.id}
            onClick={() => onChange(active === category.id ? null : category.id)}
          >
            {category.nome}
          </Button>
        </Carousel.Slide>
      ))}
    </Carousel>
  );
}
