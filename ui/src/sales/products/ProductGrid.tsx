import {
  AspectRatio,
  Badge,
  Card,
  Center,
  Image,
  ScrollArea,
  SimpleGrid,
  Text,
  UnstyledButton,
} from '@mantine/core';
import { IconPhoto, IconRefresh } from '@tabler/icons-react';
import { useId } from 'react';
import classes from './ProductGrid.module.css';
import type { Product } from '../../catalog/product/productTypes';
import { formatMoney } from '../../core/format/formatMoney';
import { FeedbackPanel, LoadingView } from '../../widgets';

export interface ProductGridProps {
  status: 'idle' | 'loading' | 'ready' | 'error';
  error: string | null;
  products: Product[];
  shown: Product[];
  filtered: boolean;
  onPick: (product: Product) => void;
  onReload: () => void;
  onClearFilters: () => void;
}

export const SOLD_OUT_TEXT = 'Esgotado';

/** A product whose stock is counted and used up: the service would refuse it after payment. */
export const isSoldOut = (product: Product) =>
  product.estoque !== null && product.estoque !== undefined && Number(product.estoque) <= 0;

function ProductTile({ product, onPick }: { product: Product; onPick: () => void }) {
  const url = product.imagem?.url;
  const soldOut = isSoldOut(product);
  const priceId = useId();
  // The button is the product's name, stretched over the whole tile; the price describes it.
  return (
    <Card
      withBorder
      radius="md"
      padding="xs"
      h="100%"
      className={classes.tile}
      data-sold-out={soldOut || undefined}
    >
      <Card.Section pos="relative">
        {soldOut && (
          // Full strength on the dimmed picture: the text that says why keeps its contrast.
          <Badge color="red.9" size="lg" pos="absolute" top={8} left={8} style={{ zIndex: 1 }}>
            {SOLD_OUT_TEXT}
          </Badge>
        )}
        <AspectRatio ratio={4 / 3} className={classes.picture}>
          {url ? (
            <Image src={url} alt="" loading="lazy" fit="contain" />
          ) : (
            <Center bg="var(--mantine-color-default-hover)">
              <IconPhoto size={32} stroke={1.5} aria-hidden />
            </Center>
          )}
        </AspectRatio>
      </Card.Section>
      <UnstyledButton
        onClick={onPick}
        disabled={soldOut}
        aria-label={soldOut ? `${product.nome} (${SOLD_OUT_TEXT})` : product.nome}
        aria-describedby={priceId}
        className={classes.name}
        mt="xs"
      >
        <Text span fw={600} lineClamp={2} lh={1.25} inherit>
          {product.nome}
        </Text>
      </UnstyledButton>
      <Text fw={700} c="green" id={priceId}>
        {formatMoney(product.valor)}
      </Text>
    </Card>
  );
}

/** The products left after the filters, or why there are none. */
export function ProductGrid({
  status,
  error,
  products,
  shown,
  filtered,
  onPick,
  onReload,
  onClearFilters,
}: ProductGridProps) {
  if (status === 'loading') return <LoadingView message="Obtendo produtos..." />;
  if (status === 'error') {
    return (
      <FeedbackPanel
        kind="error"
        title="Ops, não foi possível obter os produtos :("
        message={error ?? undefined}
        buttonLabel="Tentar novamente"
        buttonIcon={<IconRefresh />}
        onButtonClick={onReload}
      />
    );
  }
  if (shown.length === 0 && filtered) {
    return (
      <FeedbackPanel
        kind="info"
        title="Nenhum produto encontrado :("
        message="Tente refinar a busca ou limpar os filtros."
        buttonLabel="Limpar filtros"
        onButtonClick={onClearFilters}
      />
    );
  }
  if (products.length === 0) {
    return (
      <FeedbackPanel
        kind="info"
        title="Nenhum produto disponível :("
        message="Só são exibidos aqui os produtos ativos que tenham estoque cadastrado."
        buttonLabel="Atualizar"
        onButtonClick={onReload}
      />
    );
  }
  return (
    <ScrollArea style={{ flex: 1, minHeight: 0 }} type="auto" offsetScrollbars>
      <SimpleGrid cols={{ base: 3, lg: 4, xl: 6 }} spacing="sm">
        {shown.map((product) => (
          <ProductTile
            key={product.id}
            product={product}
            onPick={() => {
              if (!isSoldOut(product)) onPick(product);
            }}
          />
        ))}
      </SimpleGrid>
    </ScrollArea>
  );
}
