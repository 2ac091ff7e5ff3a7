import { Button, Divider, Group, Loader, SimpleGrid, Stack, Text, Title } from '@mantine/core';
import {
  IconCashBanknoteMinus,
  IconCashBanknotePlus,
  IconCashRegister,
  IconLock,
  IconLockOpen,
  IconReceipt,
} from '@tabler/icons-react';
import { useEffect, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { HomeTile } from '../../app/home/HomeTile';
import { useAppDispatch, useAppSelector } from '../../app/hooks';
import { formatMoney } from '../../core/format/formatMoney';
import { useFirstFocus } from '../../widgets';
import {
  loadCashier,
  selectCashierCash,
  selectCashierError,
  selectCashierOpen,
  selectCashierStatus,
} from '../cashierSlice';
import {
  DRAWER_PIN_TITLE,
  DRAWER_TILE_DESCRIPTION,
  DRAWER_TILE_TITLE,
  useCashDrawer,
} from '../drawer/useCashDrawer';
import { usePinDialog } from '../pin/usePinDialog';
import { CashOperationDialog } from './CashOperationDialog';
import { CASH_OPERATIONS, grantOf, type CashOperationKind } from './cashOperations';

const TILES: Record<CashOperationKind, { title: string; description: string; icon: ReactNode }> = {
  addition: {
    title: 'Reforço de Caixa',
    description: 'Adicione dinheiro ao caixa',
    icon: <IconCashBanknotePlus size={32} />,
  },
  withdrawal: {
    title: 'Sangria',
    description: 'Retire dinheiro do caixa',
    icon: <IconCashBanknoteMinus size={32} />,
  },
  closing: {
    title: 'Fechar Caixa',
    description: 'Feche o caixa',
    icon: <IconLock size={32} />,
  },
};

/** Route "/cashier": the cash in the register and what the operator may do to it. */
export function CashierControlScreen() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const permissions = useAppSelector((state) => state.auth.user?.permissions);
  const { openPinDialog, pinDialog } = usePinDialog();
  const [kind, setKind] = useState<CashOperationKind | null>(null);
  const open = useAppSelector(selectCashierOpen);
  const loading = useAppSelector(selectCashierStatus) === 'loading';
  const failed = useAppSelector(selectCashierError) !== null;
  // A closed register offers nothing to do to it: its statement, and the way to open it again.
  const closed = !open && !loading && !failed;
  const { hasDrawer, openDrawer } = useCashDrawer();

  useEffect(() => {
    void dispatch(loadCashier());
  }, [dispatch]);

  const start = (next: CashOperationKind) => {
    const operation = CASH_OPERATIONS[next];
    if (grantOf(permissions?.[operation.permission]) === 'withPin') {
      // The operation's dialog takes the focus (its amount), not the tile behind.
      openPinDialog({
        title: operation.pinTitle,
        onSuccess: () => setKind(next),
        returnFocus: false,
      });
    } else {
      setKind(next);
    }
  };

  const tile = (kind: CashOperationKind, first = false) => {
    const entry = TILES[kind];
    const grant = grantOf(permissions?.[CASH_OPERATIONS[kind].permission]);
    if (grant === 'refused') return null;
    return (
      <HomeTile
        key={kind}
        icon={entry.icon}
        title={entry.title}
        description={entry.description}
        onClick={() => start(kind)}
        firstFocus={first && !loading}
      />
    );
  };

  return (
    <ScreenFrame title="Controle de caixa" description="Realize controle de caixa">
      <Stack gap="md">
        {closed ? <ClosedRegisterBox onOpen={() => navigate('/')} /> : <CashBox />}
        <Divider />
        {/* One row at 1024 x 768 with the drawer's tile too, so none is below the fold. */}
        <SimpleGrid cols={{ base: !closed && hasDrawer ? 5 : 4, xl: 6 }}>
          {!closed && tile('addition', true)}
          {!closed && tile('withdrawal')}
          <HomeTile
            icon={<IconReceipt size={32} />}
            title="Movimentações"
            description="Veja as movimentações do caixa"
            onClick={() => navigate('/cashier/balance')}
          />
          {!closed && tile('closing')}
          {/* Opening the drawer with no money operation always needs the administrative PIN. */}
          {!closed && hasDrawer && (
            <HomeTile
              icon={<IconCashRegister size={32} />}
              title={DRAWER_TILE_TITLE}
              description={DRAWER_TILE_DESCRIPTION}
              onClick={() =>
                openPinDialog({
                  title: DRAWER_PIN_TITLE,
                  onSuccess: () => void openDrawer(DRAWER_TILE_TITLE, { tellOpened: true }),
                })
              }
            />
          )}
        </SimpleGrid>
      </Stack>
      <CashOperationDialog kind={kind} onClose={() => setKind(null)} />
      {pinDialog}
    </ScreenFrame>
  );
}

export const CLOSED_REGISTER_TEXT = 'Caixa fechado';
export const OPEN_REGISTER_TEXT = 'Abrir caixa';

/** After a closing: the register is closed, and the opening screen is one press away. */
function ClosedRegisterBox({ onOpen }: { onOpen: () => void }) {
  const openButton = useFirstFocus<HTMLButtonElement>();
  return (
    <Group justify="space-between" wrap="nowrap">
      <Stack gap={4}>
        <Title order={3} fz={36}>
          {CLOSED_REGISTER_TEXT}
        </Title>
        <Text c="dimmed">Abra o caixa para voltar a vender.</Text>
      </Stack>
      <Button
        ref={openButton}
        size="lg"
        color="green"
        leftSection={<IconLockOpen size={20} />}
        onClick={onOpen}
      >
        {OPEN_REGISTER_TEXT}
      </Button>
    </Group>
  );
}

function CashBox() {
  const cash = useAppSelector(selectCashierCash);
  const loading = useAppSelector(selectCashierStatus) === 'loading';
  return (
    <Stack gap={4}>
      <Text c="dimmed">Valor em caixa:</Text>
      {loading ? (
        <Group gap="xs">
          <Loader size="xs" />
          <Text>Obtendo saldo...</Text>
        </Group>
      ) : (
        <Text fz={36} fw={700} data-testid="cash-in-register">
          {formatMoney(cash)}
        </Text>
      )}
    </Stack>
  );
}
