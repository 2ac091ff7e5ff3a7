import { Button, Stack } from '@mantine/core';
import { IconChevronLeft } from '@tabler/icons-react';
import { selectActiveEvent, unsetEventActive } from '../../catalog/event/eventSlice';
import { FeedbackBox, LoadingView } from '../../widgets';
import { setAppModeActive } from '../appSlice';
import { ScreenFrame } from '../frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../hooks';
import { HomeTile, TileGrid } from './HomeTile';
import { SaleModuleIcon } from './saleModuleIcon';
import { selectAvailableSaleModules } from './saleModules';

export function SaleModuleSelection() {
  const dispatch = useAppDispatch();
  const event = useAppSelector(selectActiveEvent);
  const modules = useAppSelector(selectAvailableSaleModules);

  // The event listener is making the only module active.
  if (modules.length === 1) return <LoadingView />;

  return (
    <ScreenFrame
      title={event?.titulo}
      description="Selecione o tipo de venda que deseja utilizar para o evento selecionado."
    >
      <Stack gap="lg">
        {modules.length > 0 ? (
          <TileGrid>
            {modules.map((module, index) => (
              <HomeTile
                key={module.id}
                firstFocus={index === 0}
                icon={<SaleModuleIcon name={module.icon} />}
                title={module.title}
                description={module.description}
                onClick={() => void dispatch(setAppModeActive(module))}
              />
            ))}
          </TileGrid>
        ) : (
          <FeedbackBox
            kind="error"
            title="Nenhuma opção disponível!"
            message="Verifique se seu usuário possui permissão para vendas."
          />
        )}
        <Button
          variant="light"
          size="md"
          leftSection={<IconChevronLeft size={20} />}
          onClick={() => void dispatch(unsetEventActive())}
        >
          Voltar para a lista de eventos
        </Button>
      </Stack>
    </ScreenFrame>
  );
}
