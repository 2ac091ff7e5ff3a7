import '@mantine/carousel/styles.css';
import { Carousel } from '@mantine/carousel';
import { Button } from '@mantine/core';
import type { ProductCategory } from '../../catalog/product/productTypes';

export interface CategoryPillsProps {
  categories: ProductCategory[];
  active: number | null;
  onChange: (id: number | null) => void;
}

/** One pill per category in a carousel; the active pill is filled, tapping it again clears it. */
export function CategoryPills({ categories, active, onChange }: CategoryPillsProps) {
  if (categories.length === 0) return null;
  return (
    <Carousel
      aria-label="Categorias"
      slideSize={{ base: '100%', sm: '50%', md: '33.3333%' }}
      slideGap="xs"
      emblaOptions={{ align: 'start', containScroll: 'trimSnaps', dragFree: false }}
      withControls
      withKeyboardEvents
      controlsOffset={4}
      controlSize={36}
      styles={{ viewport: { padding: '0 48px' } }}
    >
      {categories.map((category) => (
        <Carousel.Slide key={category.id}>
          <Button
            fullWidth
            size="lg"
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
